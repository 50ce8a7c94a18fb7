// SPDX-License-Identifier: GPL-3.0-or-later
// Whole updates against the simulated mouse's updater.

#include "assets/asset_store.h"
#include "device/device_link.h"
#include "device/device_transport.h"
#include "device/hid_connection.h"
#include "device/hid_discovery.h"
#include "firmware/firmware_loader.h"
#include "firmware/firmware_version.h"
#include "firmware/ota_hid_manager.h"
#include "firmware/ota_manager.h"
#include "sim/simulated_backend.h"
#include "sim/simulated_updater.h"

#include <QSignalSpy>
#include <QTest>
#include <QtEndian>
#include <qcoro/qcorotask.h>

using namespace zt;
using namespace std::chrono_literals;

namespace {

/// The simulated backend as a real one would list it: the devices are not marked simulated.
class UnmarkedBackend : public HidBackend
{
public:
    // The inner backend is borrowed, not owned, so it has to outlive this object and any channel
    // built on it.
    explicit UnmarkedBackend(HidBackend *inner) : m_inner(inner) {}
    QList<HidDeviceInfo> enumerate() override
    {
        QList<HidDeviceInfo> list = m_inner->enumerate();
        for (auto &info : list)
            info.simulated = false;
        return list;
    }
    // The info is taken by value: the coroutine frame keeps its own copy, which can be changed
    // here and stays valid while the inner open is suspended.
    QCoro::Task<HidOpenResult> open(HidDeviceInfo info) override
    {
        info.simulated = true; // the simulator opens only its own device objects
        co_return co_await m_inner->open(info);
    }

private:
    HidBackend *m_inner;
};

// One update attempt against a simulated cable mouse with the given options, driven the way
// the update dialog drives it: it follows progress, finish and error only.
struct Rig
{
    // The order of these four matters: updater and channel take pointers from backend (channel by
    // default) and manager takes one to channel, so they are built in this order and destroyed in
    // reverse.
    SimulatedBackend backend;
    SimulatedUpdater *updater;
    OtaHidManager channel;
    OtaManager manager;
    QByteArray image;
    FirmwareManifest manifest;
    QList<int> progress;
    bool finished = false;
    std::optional<OtaError> error;
    bool releaseOnEnd =
        false; ///< the finish and error slots release the manager, as the dialog does

    // A null channelBackend means the rig's own backend. The manager's second limit is twice the
    // first, so a rig given 300ms runs with 300ms and 600ms; cases that run into the time-out pass
    // a short value so that they do not wait long.
    explicit Rig(const QStringList &options, std::chrono::milliseconds timeout = 2000ms,
                 HidBackend *channelBackend = nullptr)
        : backend(SimulatedBackend::Mode::Cable, parse(options)),
          updater(new SimulatedUpdater(backend.cable())),
          channel(channelBackend ? channelBackend : &backend),
          manager(&channel, timeout, 2 * timeout)
    {
        followDialogWay(&manager);
        const AssetStore assets;
        const FirmwareLoader loader(&assets);
        image = loader.loadFirmware(QString::fromLatin1(FIRMWARE_IMAGE_ADDRESS)).value();
        manifest = loader.loadManifest().value();
    }

    // qFatal ends the program, so the dereference below is reached only with parsed options; a
    // misspelt option stops the test run rather than passing unnoticed.
    static SimOptions parse(const QStringList &options)
    {
        QString error;
        const auto parsed = SimOptions::parse(options, &error);
        if (!parsed)
            qFatal("bad options: %s", qPrintable(error));
        return *parsed;
    }

    /// Connects the slots the update dialog has to `m`'s signals.
    void followDialogWay(OtaManager *m)
    {
        // m is the context object, so these connections end with the manager. The lambdas write
        // into this rig, which must therefore outlive m; a second manager can be connected the
        // same way and fills the same fields.
        QObject::connect(m, &OtaManager::otaProgress, m, [this](int p) { progress << p; });
        // The result is noted before release() is called, and release() runs from inside the
        // signal, while the manager is still delivering it.
        QObject::connect(m, &OtaManager::otaFinish, m, [this, m] {
            finished = true;
            if (releaseOnEnd)
                m->release();
        });
        QObject::connect(m, &OtaManager::otaError, m, [this, m](const OtaError &e) {
            error = e;
            if (releaseOnEnd)
                m->release();
        });
    }

    // Finds the mouse, runs the update to its end and closes the channel, with waitFor spinning an
    // event loop meanwhile. When no mouse is found, update() is not called and the outcome carries
    // the channel's text but no error, so callers must not dereference outcome.error unchecked.
    OtaOutcome run()
    {
        const bool found = QCoro::waitFor(channel.findDevice(0xA8A4, 0x2255));
        if (!found)
            return {false, std::nullopt, channel.errorString()};
        OtaOutcome outcome = QCoro::waitFor(manager.update(image, manifest));
        channel.disconnect();
        return outcome;
    }

    /// The addresses of the block start commands the mouse took.
    QList<qint64> blockStarts() const
    {
        QList<qint64> addresses;
        for (const auto &f : backend.cable()->frames()) {
            const QByteArray &r = f.report; // 171, 171, piece length, piece
            // The size check covers the four address bytes at 5 to 8. Bytes 00 30 00 00 there read
            // as 0x3000 = 12288, the start of block 3. A report whose fourth byte is 160 by chance
            // is dropped unless its number is also a multiple of 4096.
            if (f.direction == SimulatedFrame::Direction::Out && r.size() > 8 &&
                quint8(r[0]) == 171 && quint8(r[3]) == 160)
                if (const quint32 at = qFromLittleEndian<quint32>(r.constData() + 5);
                    at % 4096 == 0)
                    addresses << at;
        }
        return addresses;
    }

    int reportsToUpdater() const
    {
        int n = 0;
        for (const auto &f : backend.cable()->frames())
            if (f.direction == SimulatedFrame::Direction::Out && quint8(f.report[0]) == 171)
                ++n;
        return n;
    }
};

// Equal neighbours are allowed, as several pieces can fall within one percent: 7, 7, 8 gives false
// and 7, 6 gives true. A list with fewer than two entries gives false.
bool progressWentBack(const QList<int> &progress)
{
    for (int i = 1; i < progress.size(); ++i)
        if (progress[i] < progress[i - 1])
            return true;
    return false;
}

} // namespace

class TestOtaUpdate : public QObject
{
    Q_OBJECT
private slots:
    void cleanUpdate()
    {
        Rig rig({});
        const quint64 before = rig.backend.cable()->info().id;
        QCOMPARE(rig.backend.cable()->firmwareVersion(), QStringLiteral("3.1.9"));
        QSignalSpy updated(rig.updater, &SimulatedUpdater::updated);
        const OtaOutcome outcome = rig.run();
        QVERIFY2(outcome.success, qPrintable(outcome.message));
        QVERIFY(rig.finished);
        QVERIFY(!rig.error);
        QCOMPARE(rig.progress.last(), 100);
        QVERIFY(!progressWentBack(rig.progress));
        // The image has 113664 bytes: 113664 / 4096 = 27.75, so there are 27 full blocks and a
        // last one of 3072 bytes, each answered with one 0. The closing 255 comes after them.
        QCOMPARE(rig.updater->statuses().count(0), 28);
        QCOMPARE(rig.updater->statuses().last(), 255);

        // The mouse goes away and comes back as a new device object with the new version.
        QTRY_COMPARE(updated.size(), 1);
        // Both halves are needed: the old object may still be plugged in, and a new one may not be
        // yet. cable() is called afresh at each try.
        QTRY_VERIFY(rig.backend.cable()->isPlugged() && rig.backend.cable()->info().id != before);
        QCOMPARE(rig.backend.cable()->firmwareVersion(), rig.manifest.version);
        QCOMPARE(rig.backend.cable()->firmwareVersion(), QStringLiteral("3.2.2"));
    }

    void settingsConnectionStaysOpen()
    {
        // The rig lends its backend, image, manifest and slots here; its own channel and manager
        // stay unused. The manager below is declared after the rig, so it is gone before the
        // fields its slots write to.
        Rig rig({QStringLiteral("ota-refuse")});
        // The device page's link: the settings side and the update channel share it.
        DeviceLink link(&rig.backend);
        const auto entries = QCoro::waitFor(link.discovery()->devices());
        QCOMPARE(entries.size(), 1);
        DeviceTransport settings(&link, entries.first().address);
        QVERIFY(!QCoro::waitFor(settings.sendDeviceData(QByteArray::fromHex("f004"))).isEmpty());

        OtaHidManager channel(&link);
        OtaManager manager(&channel, 2000ms);
        rig.followDialogWay(&manager);
        QVERIFY(
            QCoro::waitFor(channel.findDevice(settings.getVendorIdId(), settings.getProductId())));
        const OtaOutcome outcome = QCoro::waitFor(manager.update(rig.image, rig.manifest));
        channel.disconnect();
        QVERIFY(!outcome.success);
        QCOMPARE(outcome.error->kind, OtaErrorKind::REFUSED_BY_DEVICE);
        QCOMPARE(rig.error->kind, OtaErrorKind::REFUSED_BY_DEVICE);
        QCOMPARE(rig.updater->blocksTaken(), 0);

        // Closing the update channel left the settings connection open.
        QVERIFY(settings.getHID()->isOpen());
        QVERIFY(!QCoro::waitFor(settings.sendDeviceData(QByteArray::fromHex("f004"))).isEmpty());
    }

    void pauseAndContinueResumeFromTheDevicesAddress()
    {
        Rig rig({QStringLiteral("ota-pause-at-block=3")});
        QSignalSpy paused(&rig.manager, &OtaManager::otaPause);
        QSignalSpy continued(&rig.manager, &OtaManager::otaContinue);
        const OtaOutcome outcome = rig.run();
        QVERIFY2(outcome.success, qPrintable(outcome.message));
        QCOMPARE(paused.size(), 1);
        QCOMPARE(continued.size(), 1);
        // Block 3 had begun; the mouse gave its start again and sending resumed there.
        QCOMPARE(rig.blockStarts().count(3 * 4096), 2);
        QCOMPARE(rig.blockStarts().count(4 * 4096), 1);
        // Blocks count from 0, so blocks 0, 1 and 2 account for the first three statuses, and the
        // pause and continue pair sits at positions 3 and 4.
        QCOMPARE(rig.updater->statuses().mid(3, 2), (QList<int>{253, 254}));
        QCOMPARE(rig.updater->receivedImage(), rig.image);
    }

    void resumeFromTheStartAddress()
    {
        Rig rig({QStringLiteral("ota-start-address=8192")});
        const OtaOutcome outcome = rig.run();
        QVERIFY2(outcome.success, qPrintable(outcome.message));
        QCOMPARE(rig.progress.first(), 7); // (8192 + 230) / 113664
        // Address 8192 is the start of block 2, so blocks 0 and 1 are skipped and 28 - 2 = 26
        // remain.
        QCOMPARE(rig.updater->blocksTaken(), 26);
    }

    void sequenceErrors_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<bool>("success");
        // The number is the block, counted from 0, which makes 27 the last one. An optional xK
        // says how many errors it gives: 2x2 means two errors in block 2.
        QTest::newRow("one error is resent") << "ota-seq-error-at-block=2" << true;
        QTest::newRow("one error in the last block is resent")
            << "ota-seq-error-at-block=27" << true;
        QTest::newRow("a second error ends by time-out") << "ota-seq-error-at-block=2x2" << false;
    }
    void sequenceErrors()
    {
        QFETCH(QString, option);
        QFETCH(bool, success);
        Rig rig({option}, 300ms);
        const OtaOutcome outcome = rig.run();
        QCOMPARE(outcome.success, success);
        if (success) {
            QCOMPARE(rig.updater->statuses().count(64), 1);
            QCOMPARE(rig.updater->receivedImage(), rig.image);
        } else {
            // The mouse reported both errors, yet the attempt ended as a time-out and not as an
            // error reported by the device.
            QCOMPARE(rig.updater->statuses().count(64), 2);
            QCOMPARE(rig.error->kind, OtaErrorKind::TIMEOUT_RECEIVE_RESPONSE);
        }
    }

    void deviceStatusIsAnError()
    {
        // Block 1 is answered with status 128, which is 0x80: the error keeps the number and the
        // message shows it in hexadecimal.
        Rig rig({QStringLiteral("ota-status-at-block=1:128")});
        const OtaOutcome outcome = rig.run();
        QVERIFY(!outcome.success);
        QCOMPARE(rig.error->kind, OtaErrorKind::REPORT_FROM_DEVICE);
        QCOMPARE(rig.error->deviceErrorCode, 0x80);
        QCOMPARE(outcome.message, QStringLiteral("设备上报错误 (错误代码: 0x80)"));
        QCOMPARE(rig.backend.cable()->firmwareVersion(), QStringLiteral("3.1.9"));
    }

    void slotThatReleasesKeepsTheOutcome_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("success");
        QTest::newRow("finish") << QStringList{} << true;
        QTest::newRow("device error") << QStringList{"ota-status-at-block=1:128"} << false;
    }
    void slotThatReleasesKeepsTheOutcome()
    {
        QFETCH(QStringList, options);
        QFETCH(bool, success);
        Rig rig(options);
        rig.releaseOnEnd = true;
        const OtaOutcome outcome = rig.run();
        QCOMPARE(outcome.success, success);
        QCOMPARE(rig.finished, success);
        if (!success) {
            // The returned outcome is checked rather than rig.error, since it is what release()
            // could have wiped; the optional is tested before it is dereferenced.
            QVERIFY(outcome.error);
            QCOMPARE(outcome.error->kind, OtaErrorKind::REPORT_FROM_DEVICE);
            QCOMPARE(outcome.error->deviceErrorCode, 0x80);
        }
    }

    void silentDeviceTimesOut()
    {
        Rig rig({QStringLiteral("ota-silent-after-block=4")}, 200ms);
        const OtaOutcome outcome = rig.run();
        QVERIFY(!outcome.success);
        QCOMPARE(rig.error->kind, OtaErrorKind::TIMEOUT_RECEIVE_RESPONSE);
        // Blocks 0 to 4 make five: block 4 is still taken, and the silence starts after it.
        QCOMPARE(rig.updater->blocksTaken(), 5);
    }

    void standInImageIsNeverSentToARealMouse()
    {
        SimulatedBackend inner;
        UnmarkedBackend unmarked(&inner);
        // The channel works through unmarked and so reaches inner's mouse, not the one in the
        // rig's own backend. Both backends are declared before the rig so that they outlive its
        // channel.
        Rig rig({}, 2000ms, &unmarked);
        if (!rig.manifest.standIn)
            QSKIP("this build carries a genuine image");
        const OtaOutcome outcome = rig.run();
        QVERIFY(!outcome.success);
        QCOMPARE(outcome.error->kind, OtaErrorKind::STAND_IN_IMAGE);
        QVERIFY(outcome.message.contains(QLatin1String("stand-in")));
        QCOMPARE(rig.reportsToUpdater(), 0);
        QCOMPARE(inner.cable()->outputFrameCount(), 0);
    }

    void updaterOptions_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("error"); // empty: valid
        QTest::newRow("refuse") << "ota-refuse"
                                << ""
                                << "";
        QTest::newRow("refuse with a value") << "ota-refuse"
                                             << "1"
                                             << "takes no value";
        QTest::newRow("start address") << "ota-start-address"
                                       << "4096"
                                       << "";
        QTest::newRow("start address not a number") << "ota-start-address"
                                                    << "x"
                                                    << "needs a byte address";
        QTest::newRow("negative block") << "ota-pause-at-block"
                                        << "-1"
                                        << "needs a block number";
        QTest::newRow("errors in a block") << "ota-seq-error-at-block"
                                           << "3x2"
                                           << "";
        QTest::newRow("zero errors") << "ota-seq-error-at-block"
                                     << "3x0"
                                     << "needs N or NxK";
        QTest::newRow("status") << "ota-status-at-block"
                                << "1:128"
                                << "";
        QTest::newRow("status out of range") << "ota-status-at-block"
                                             << "1:256"
                                             << "needs N:S";
        QTest::newRow("status without block") << "ota-status-at-block"
                                              << "128"
                                              << "needs N:S";
        QTest::newRow("keep received") << "ota-keep-received"
                                       << ""
                                       << "";
        QTest::newRow("keep received with a value") << "ota-keep-received"
                                                    << "yes"
                                                    << "takes no value";
        QTest::newRow("unplug") << "ota-unplug-at-block"
                                << "10"
                                << "";
        QTest::newRow("unplug without a block") << "ota-unplug-at-block"
                                                << ""
                                                << "needs a block number";
        QTest::newRow("unknown") << "ota-fast"
                                 << ""
                                 << "unknown simulator option \"ota-fast\"";
    }
    void updaterOptions()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, error);
        QString message;
        const auto options = SimulatedUpdater::parseOptions({{key, value}}, &message);
        // Parsing must succeed exactly for the rows with an empty error text; for the others a
        // matching part of the message is enough, so the wording around it may change.
        QCOMPARE(bool(options), error.isEmpty());
        if (!error.isEmpty())
            QVERIFY2(message.contains(error), qPrintable(message));
    }
};

// Makes a main() with a QCoreApplication, so the event loop that waitFor and the QTRY checks need
// is there without a display. The moc file is included because the Q_OBJECT class is defined in
// this source file.
QTEST_GUILESS_MAIN(TestOtaUpdate)
#include "test_ota_update.moc"
