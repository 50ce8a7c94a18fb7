// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/device_link.h"
#include "device/device_transport.h"
#include "device/hid_discovery.h"
#include "device/tracing_backend.h"
#include "tests/support/fake_hid_backend.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QTest>

using namespace std::chrono_literals;
using namespace zt;
using zt::test::FakeHidBackend;
using zt::test::FakeReply;

// Checks the text trace of HID traffic in two ways. The table-driven test compares single
// formatted lines with exact strings, while the other sends a real request through a link stacked
// on the tracing backend, which itself wraps a fake one. There the elapsed time varies from run to
// run, so the lines are matched by pattern.
class TestTracingBackend : public QObject
{
    Q_OBJECT

private slots:
    void formatsOneLine_data();
    void formatsOneLine();
    void tracesBothDirectionsThroughTheLink();
};

void TestTracingBackend::formatsOneLine_data()
{
    QTest::addColumn<double>("ms");
    QTest::addColumn<QString>("direction");
    QTest::addColumn<QByteArray>("report");
    QTest::addColumn<QString>("line");
    // 12.3456 tells rounding from truncation: cutting it off would give 12.345.
    QTest::newRow("out") << 12.3456 << "out" << QByteArray::fromHex("f00f00002f")
                         << "12.346 out f0 0f 00 00 2f";
    QTest::newRow("in, zero time")
        << 0.0 << "in" << QByteArray::fromHex("f0ed") << "0.000 in f0 ed";
}

void TestTracingBackend::formatsOneLine()
{
    QFETCH(double, ms);
    QFETCH(QString, direction);
    QFETCH(QByteArray, report);
    QFETCH(QString, line);
    QCOMPARE(TracingBackend::formatLine(ms, direction.toLatin1().constData(), report), line);
}

void TestTracingBackend::tracesBothDirectionsThroughTheLink()
{
    FakeHidBackend fake;
    fake.setResponder([](const QByteArray &) {
        // 240 is 0xf0, the report id: it opens the traced line but is not part of the answer, so
        // the 01 byte sits at index 8 of the answer.
        return QList<FakeReply>{{0, 240,
                                 QByteArray::fromHex("ed00000000000000"
                                                     "01")}};
    });
    fake.plug(FakeHidBackend::mouseInfo());
    QBuffer trace;
    trace.open(QIODevice::WriteOnly);
    // Holds plain pointers to the fake and the buffer, so both are declared earlier and outlive
    // it; the link comes after it for the same reason.
    TracingBackend tracing(&fake, &trace);
    DeviceLink link(&tracing, 2s);
    const QString address = QCoro::waitFor(link.discovery()->devices()).value(0).address;

    const QByteArray answer =
        QCoro::waitFor(DeviceTransport(&link, address).sendDeviceData(QByteArray::fromHex("f0ed")));
    QCOMPARE(answer.mid(8, 1), QByteArray(1, char(1)));

    const QStringList lines = QString::fromLatin1(trace.data()).split(u'\n', Qt::SkipEmptyParts);
    // Exactly one line per direction, so finding the device must add none; this also guards the
    // indexing below.
    QCOMPARE(lines.size(), 2);
    // The two-byte request goes out padded with zeros: f0 ed and 62 more make 64 bytes.
    static const QRegularExpression outLine(QStringLiteral("^\\d+\\.\\d{3} out f0 ed( 00){62}$"));
    static const QRegularExpression inLine(
        QStringLiteral("^\\d+\\.\\d{3} in f0 ed 00 00 00 00 00 00 00 01$"));
    QVERIFY2(outLine.match(lines[0]).hasMatch(), qPrintable(lines[0]));
    QVERIFY2(inLine.match(lines[1]).hasMatch(), qPrintable(lines[1]));
}

QTEST_GUILESS_MAIN(TestTracingBackend)
#include "test_tracing_backend.moc"
