// SPDX-License-Identifier: GPL-3.0-or-later
#include "firmware/ota_hid_manager.h"
#include "ota_fake_device.h"

#include <QTest>
#include <qcoro/qcorotask.h>

using namespace zt;
using namespace zt::test;

namespace {

// Collections of a mouse that findDevice() accepts. The pair {0xFFAB, 1} decides: a device that
// offers {0xFF01, 0x10} alone is passed over.
const QList<HidCollection> MOUSE_COLLECTIONS{{1, 2}, {0xFF01, 0x10}, {0xFFAB, 1}};

// Counts up from 1, so for sizes up to 255 no payload byte is zero and the payload can be told
// from the zero padding behind it.
QByteArray bytes(qsizetype n)
{
    QByteArray b(n, '\0');
    for (qsizetype i = 0; i < n; ++i)
        b[i] = char(i + 1);
    return b;
}

} // namespace

// Tests the channel that carries update packets over HID reports. Outgoing payloads are cut into
// reports and written through the fake backend, which records them; incoming reports are pushed
// into the backend and must reach the installed handler as bare payloads. Slots that send or
// receive first call findDevice(), since the channel has no open device before that.
class TestOtaHidManager : public QObject
{
    Q_OBJECT
private slots:
    void payloadIsCutIntoReports_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QList<int>>("pieces");
        // A report has 64 data bytes, of which a repeated 171 and the length take two, leaving 62
        // for the payload: 240 = 3 x 62 + 54.
        QTest::newRow("240-byte packet") << 240 << QList<int>{62, 62, 62, 54};
        QTest::newRow("one report") << 10 << QList<int>{10};
        QTest::newRow("exactly 62") << 62 << QList<int>{62};
        QTest::newRow("63") << 63 << QList<int>{62, 1};
    }
    void payloadIsCutIntoReports()
    {
        QFETCH(int, size);
        QFETCH(QList<int>, pieces);
        // Declared before the channel that is given its address, so it is also destroyed after it.
        OtaFakeBackend backend;
        backend.devices << OtaFakeBackend::device(1, 0xA8A4, MOUSE_COLLECTIONS);
        OtaHidManager channel(&backend);
        // waitFor() runs an event loop until the coroutine has finished, which lets the slot go on
        // as plain sequential code.
        QVERIFY(QCoro::waitFor(channel.findDevice(0xA8A4, 0x2255)));
        const QByteArray payload = bytes(size);
        QVERIFY(QCoro::waitFor(channel.sendPayload(payload)));

        QCOMPARE(backend.writes.size(), pieces.size());
        QByteArray joined;
        for (int i = 0; i < pieces.size(); ++i) {
            const QByteArray &w = backend.writes[i];
            QCOMPARE(w.size(), 65); // report ID and 64 data bytes
            QCOMPARE(quint8(w[0]), 171);
            QCOMPARE(quint8(w[1]), 171);
            // The length byte counts the payload bytes of this one report, not of the whole
            // payload. The receiver needs it to tell the last bytes from the padding.
            QCOMPARE(int(quint8(w[2])), pieces[i]);
            QCOMPARE(w.mid(3 + pieces[i]), QByteArray(62 - pieces[i], '\0'));
            joined += w.mid(3, pieces[i]);
        }
        QCOMPARE(joined, payload);
        // frames() needs no device and must give the same reports as a real send, padding
        // included.
        QCOMPARE(OtaHidManager::frames(payload), backend.writes);
    }

    void failedReportIsSentOnceMoreWithoutLeadingId()
    {
        OtaFakeBackend backend;
        backend.devices << OtaFakeBackend::device(1, 0xA8A4, MOUSE_COLLECTIONS);
        OtaHidManager channel(&backend);
        QVERIFY(QCoro::waitFor(channel.findDevice(0xA8A4, 0x2255)));
        // The first write fails and the second goes through. The backend lists just the one that
        // succeeded, hence the single entry below.
        backend.failWrites = 1;
        QVERIFY(QCoro::waitFor(channel.sendPayload(QByteArray::fromHex("910101"))));
        QCOMPARE(backend.writes.size(), 1);
        const QByteArray &w = backend.writes[0];
        QCOMPARE(w.size(), 64); // report ID and 63 data bytes
        // Without the second 171 the length moves up to byte 1 and the payload to byte 2, and the
        // write is one byte shorter: 64 instead of 65.
        QCOMPARE(w.left(5), QByteArray::fromHex("ab03910101"));
        QCOMPARE(backend.pieces(), QList<QByteArray>{QByteArray::fromHex("910101")});
    }

    void sendErrors()
    {
        OtaFakeBackend backend;
        backend.devices << OtaFakeBackend::device(1, 0xA8A4, MOUSE_COLLECTIONS);
        OtaHidManager channel(&backend);
        // Sent before findDevice(), so there is no open device to write to.
        QVERIFY(!QCoro::waitFor(channel.sendPayload("x")));
        QCOMPARE(channel.errorString(), QStringLiteral("设备未连接"));

        QVERIFY(QCoro::waitFor(channel.findDevice(0xA8A4, 0x2255)));
        // Two failures use up both the first try and the repeat in the shorter form. The message
        // then holds both errors, the second one in brackets.
        backend.failWrites = 2;
        QVERIFY(!QCoro::waitFor(channel.sendPayload("x")));
        QVERIFY(channel.errorString().startsWith(QStringLiteral("发送数据失败: ")));
        QVERIFY(channel.errorString().contains(QStringLiteral(" (尝试不包含 Report ID 也失败: ")));
        QVERIFY(channel.errorString().endsWith(QLatin1Char(')')));
    }

    void findsTheUpdateCollectionOfTheSameDevice()
    {
        OtaFakeBackend backend;
        // Two near misses come first: one device lacks the update collection, the other has it
        // under a different ID. Taking the first partial match would give 1 or 2 instead of 3.
        backend.devices << OtaFakeBackend::device(1, 0xA8A4, {{0xFF01, 0x10}})  // no update
                        << OtaFakeBackend::device(2, 0xA8A5, MOUSE_COLLECTIONS) // receiver
                        << OtaFakeBackend::device(3, 0xA8A4, MOUSE_COLLECTIONS);
        OtaHidManager channel(&backend);
        QVERIFY(QCoro::waitFor(channel.findDevice(0xA8A4, 0x2255)));
        QCOMPARE(channel.device()->id, 3u);
        QVERIFY(channel.isConnected());

        // A second channel, because the first one already holds a device and would not show the
        // unconnected state.
        OtaHidManager none(&backend);
        QVERIFY(!QCoro::waitFor(none.findDevice(0xA8A4, 0x1111)));
        QCOMPARE(none.errorString(), QStringLiteral("No device found"));
        QVERIFY(!none.isConnected());
    }

    void inputReportsCarryOnePayload_data()
    {
        QTest::addColumn<quint8>("reportId");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QList<QByteArray>>("received");
        const QByteArray status = QByteArray::fromHex("900500");
        // The first body byte is the payload length. Here it is 3, so the two zero bytes at the
        // end are padding and must not reach the handler.
        QTest::newRow("status") << quint8(171) << (QByteArray::fromHex("03") + status + "\0\0"_qba)
                                << QList<QByteArray>{status};
        QTest::newRow("length fills the report")
            << quint8(171) << QByteArray::fromHex("03900500") << QList<QByteArray>{status};
        // The length claims four bytes where three follow. The report is dropped whole; a
        // shortened payload is not passed on.
        QTest::newRow("length beyond the report")
            << quint8(171) << QByteArray::fromHex("04900500") << QList<QByteArray>{};
        QTest::newRow("other report ID")
            << quint8(240) << QByteArray::fromHex("03900500") << QList<QByteArray>{};
        // There is not even a length byte to read, so the length of the body has to be checked
        // first.
        QTest::newRow("empty") << quint8(171) << QByteArray() << QList<QByteArray>{};
    }
    void inputReportsCarryOnePayload()
    {
        QFETCH(quint8, reportId);
        QFETCH(QByteArray, body);
        QFETCH(QList<QByteArray>, received);
        OtaFakeBackend backend;
        backend.devices << OtaFakeBackend::device(1, 0xA8A4, MOUSE_COLLECTIONS);
        OtaHidManager channel(&backend);
        QVERIFY(QCoro::waitFor(channel.findDevice(0xA8A4, 0x2255)));
        QList<QByteArray> got;
        channel.setOnDataReceived([&](const QByteArray &p) { got << p; });
        // push() delivers before it returns, so the result can be compared without waiting.
        backend.push(reportId, body);
        QCOMPARE(got, received);
    }

    void handlerInstalledBeforeFindingTheDeviceStays()
    {
        // The manager installs its handler when it is made, which may be before findDevice.
        OtaFakeBackend backend;
        backend.devices << OtaFakeBackend::device(1, 0xA8A4, MOUSE_COLLECTIONS);
        OtaHidManager channel(&backend);
        int received = 0;
        channel.setOnDataReceived([&](const QByteArray &) { ++received; });
        QVERIFY(QCoro::waitFor(channel.findDevice(0xA8A4, 0x2255)));
        backend.devices[0].id = 2; // replugged: a new device object
        QVERIFY(QCoro::waitFor(channel.findDevice(0xA8A4, 0x2255)));
        backend.answer(QByteArray::fromHex("900000"));
        // Exactly one call: 0 would mean that the handler was lost with the old device, 2 that it
        // was attached twice.
        QCOMPARE(received, 1);
    }

    void disconnectClosesOnlyItsOwnHandle()
    {
        OtaFakeBackend backend;
        backend.devices << OtaFakeBackend::device(1, 0xA8A4, MOUSE_COLLECTIONS);
        // The settings connection's handle on the same device.
        auto settings = QCoro::waitFor(backend.open(backend.devices[0]));
        OtaHidManager channel(&backend);
        QVERIFY(QCoro::waitFor(channel.findDevice(0xA8A4, 0x2255)));
        int received = 0;
        channel.setOnDataReceived([&](const QByteArray &) { ++received; });
        channel.disconnect();
        QVERIFY(!channel.isConnected());
        QVERIFY(!channel.device());
        // Both handles belong to the same device, so disconnect() may close its own and must leave
        // this one usable.
        QVERIFY(settings.handle->isOpen());
        // The device still answers, but after disconnect() the handler must stay silent although
        // it was never removed.
        backend.answer(QByteArray::fromHex("900000"));
        QCOMPARE(received, 0);
        QVERIFY(!QCoro::waitFor(channel.sendPayload("x")));
    }
};

QTEST_GUILESS_MAIN(TestOtaHidManager)
#include "test_ota_hid_manager.moc"
