// SPDX-License-Identifier: GPL-3.0-or-later
// The firmware update run end to end against the simulated mouse's updater: its steps, its
// failures, and the wait for the mouse to come back with the image's version.

#include "assets/asset_store.h"
#include "firmware/firmware_update.h"
#include "sim/simulated_backend.h"
#include "sim/simulated_updater.h"
#include "tests/support/watched_backend.h"

#include <QTest>
#include <qcoro/qcorotask.h>

using namespace zt;
using namespace std::chrono_literals;

namespace {

// Runs FirmwareUpdate from loading the image to the mouse's return, against a simulated cable
// mouse whose updater can be told to misbehave. Each test builds a Rig, which places a
// WatchedBackend between the update and the simulation and records the signals in lists. run()
// blocks until the outcome is there, after which the test compares outcome, recorded signals and
// the state of the simulated mouse. Option strings script the faults, and the timeouts decide how
// long a failing run takes. Expected block numbers and percentages follow from an image of 113,664
// bytes sent in blocks of 4096.
constexpr int CABLE = SimulatedBackend::CABLE_VENDOR_ID;
constexpr int PRODUCT = SimulatedBackend::PRODUCT_ID;

// A cable mouse at 3.1.9 with its updater, and a run over it that records what it says.
struct Rig
{
    // Members are built in this order, and the constructor relies on it: the updater needs
    // sim.cable(), backend holds &sim, and update takes both backend and assets.
    SimulatedBackend sim;
    SimulatedUpdater *updater;
    test::WatchedBackend backend{&sim};
    AssetStore assets;
    FirmwareUpdate update;
    QList<FirmwareUpdateStep> steps;
    QList<int> progress;
    QList<QPair<qint64, int>> resumptions;
    QList<FirmwareUpdateOutcome> finished;

    // The signals are connected before any run can start, so the lists hold a run's first step
    // too. They go on growing over several runs of one Rig; a test that needs only the latest run
    // has to clear them or remember their size.
    explicit Rig(const QStringList &options = {}, FirmwareUpdateTimeouts timeouts = shortWaits())
        : sim(SimulatedBackend::Mode::Cable, parse(options)),
          updater(new SimulatedUpdater(sim.cable())), update(&backend, assets, timeouts)
    {
        QObject::connect(&update, &FirmwareUpdate::stepChanged, &update,
                         [this](FirmwareUpdateStep s) { steps << s; });
        QObject::connect(&update, &FirmwareUpdate::progress, &update,
                         [this](int p) { progress << p; });
        QObject::connect(&update, &FirmwareUpdate::finished, &update,
                         [this](const FirmwareUpdateOutcome &o) { finished << o; });
        QObject::connect(&update, &FirmwareUpdate::resuming, &update,
                         [this](qint64 at, int percent) {
                             // Told before any of the run's progress.
                             QVERIFY(progress.isEmpty());
                             // QVERIFY returns from this lambda only: when it fails, the test is
                             // marked failed but goes on, and this pair is not recorded.
                             resumptions << qMakePair(at, percent);
                         });
    }

    // The third value is the wait for the mouse to come back after the restart. It is a limit, not
    // a delay: a run ends as soon as the mouse returns.
    static FirmwareUpdateTimeouts shortWaits() { return FirmwareUpdateTimeouts{300ms, 600ms, 5s}; }

    static SimOptions parse(const QStringList &options)
    {
        QString error;
        const auto parsed = SimOptions::parse(options, &error);
        // Wrong options are a mistake in the test itself, so the program stops. QVERIFY could not
        // be used here, as its bare return does not fit a function with a result.
        if (!parsed)
            qFatal("bad options: %s", qPrintable(error));
        return *parsed;
    }

    FirmwareUpdateOutcome run(int productId = PRODUCT)
    {
        // waitFor() spins an event loop until the task ends, so the timers and signals of the
        // simulation are served while the test waits.
        return QCoro::waitFor(update.run(CABLE, productId));
    }
};

using Step = FirmwareUpdateStep;

} // namespace

class TestFirmwareUpdate : public QObject
{
    Q_OBJECT
private slots:
    void updatesAndTheMouseComesBack()
    {
        Rig rig;
        // Taken before the run, because the restart gives the mouse another id.
        const quint64 before = rig.sim.cable()->info().id;
        const FirmwareUpdateOutcome outcome = rig.run();
        QVERIFY2(outcome.success, qPrintable(outcome.reason));
        // The whole list is compared, so a step that is skipped, repeated or out of order fails.
        QCOMPARE(rig.steps, (QList<Step>{Step::LoadingImage, Step::FindingUpdater, Step::Updating,
                                         Step::WaitingForRestart, Step::Done}));
        QCOMPARE(outcome.failedStep, Step::Done);
        QVERIFY(outcome.reason.isEmpty());
        QCOMPARE(outcome.imageVersion, QStringLiteral("3.2.2"));
        QCOMPARE(rig.progress.last(), 100);
        QVERIFY(std::is_sorted(rig.progress.cbegin(), rig.progress.cend()));
        QCOMPARE(rig.finished.size(), 1);
        QVERIFY(rig.finished.first().success);

        // It came back as a new device object with the new version; the channel is closed.
        QVERIFY(outcome.mouseReturned);
        QCOMPARE(outcome.returned, FirmwareReturn::Confirmed);
        QCOMPARE(outcome.returnedVersion, std::optional<QString>(QStringLiteral("3.2.2")));
        QCOMPARE(outcome.kindName(), QStringLiteral("done"));
        QVERIFY(rig.sim.cable()->isPlugged());
        QVERIFY(rig.sim.cable()->info().id != before);
        QCOMPARE(rig.sim.cable()->firmwareVersion(), outcome.imageVersion);
        QVERIFY(rig.backend.allClosed());
        QVERIFY(!rig.update.isRunning());
    }

    void failures_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("productId");
        QTest::addColumn<Step>("failedStep");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<int>("errorKind"); // -1: not the update manager's error

        // 0x1234 is a product the simulation does not have, so the run ends before the update
        // manager is involved and outcome.error stays empty, shown as -1.
        QTest::newRow("no updater for this product")
            << QStringList{} << 0x1234 << Step::FindingUpdater << "No device found" << -1;
        QTest::newRow("the updater refuses")
            << QStringList{"ota-refuse"} << PRODUCT << Step::Updating
            << "the mouse does not allow the update" << int(OtaErrorKind::REFUSED_BY_DEVICE);
        QTest::newRow("the updater goes silent")
            << QStringList{"ota-silent-after-block=2"} << PRODUCT << Step::Updating
            << "the mouse stopped answering" << int(OtaErrorKind::TIMEOUT_RECEIVE_RESPONSE);
        // The option gives the status in decimal and the message in hex: 128 is 0x80.
        QTest::newRow("the updater reports an error")
            << QStringList{"ota-status-at-block=1:128"} << PRODUCT << Step::Updating
            << "the mouse reported error status 0x80" << int(OtaErrorKind::REPORT_FROM_DEVICE);
        // The 18 % stands for five blocks: 5 * 4096 = 20,480 of 113,664 bytes. Block 4 is thus the
        // fifth, counted from 0.
        QTest::newRow("the updater reports done too early")
            << QStringList{"ota-status-at-block=4:255"} << PRODUCT << Step::Updating
            << "the mouse reported the update done with only 18 % of the image sent"
            << int(OtaErrorKind::EARLY_DONE);
    }
    void failures()
    {
        QFETCH(QStringList, options);
        QFETCH(int, productId);
        QFETCH(Step, failedStep);
        QFETCH(QString, reason);
        QFETCH(int, errorKind);
        Rig rig(options);
        const FirmwareUpdateOutcome outcome = rig.run(productId);
        QVERIFY(!outcome.success);
        QCOMPARE(outcome.failedStep, failedStep);
        QCOMPARE(outcome.reason, reason);
        QCOMPARE(outcome.error ? int(outcome.error->kind) : -1, errorKind);
        QCOMPARE(rig.steps.last(), Step::Failed);
        // These failures all come before the restart, so the run must not start waiting for the
        // mouse, and the version below is still the old one.
        QVERIFY(!rig.steps.contains(Step::WaitingForRestart));
        QCOMPARE(rig.finished.size(), 1);
        QCOMPARE(rig.finished.first().reason, reason);
        QVERIFY(!outcome.mouseReturned);
        QCOMPARE(rig.sim.cable()->firmwareVersion(), QStringLiteral("3.1.9"));
        QVERIFY(rig.backend.allClosed());

        // The channel was released: the next run finds the updater and contacts it afresh
        // (a silent updater stays silent, so that one is left out).
        if (options.value(0).startsWith(QLatin1String("ota-silent")))
            return;
        // Clears the scripted fault. The run after it uses the default product, so the row with
        // the unknown product succeeds as well.
        rig.updater->setOptions({});
        const FirmwareUpdateOutcome again = rig.run();
        QVERIFY2(again.success, qPrintable(again.reason));
    }

    void resumesAfterThePulledCable_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<qint64>("resumedAt");
        // Cut at block 10, the mouse holds blocks 0 to 9, so the next run starts at 10 * 4096 =
        // 40,960.
        QTest::newRow("the updater keeps the received blocks")
            << QStringList{"ota-unplug-at-block=10", "ota-keep-received"} << qint64(10 * 4096);
        QTest::newRow("the replug loses them")
            << QStringList{"ota-unplug-at-block=10"} << qint64(0);
    }
    void resumesAfterThePulledCable()
    {
        QFETCH(QStringList, options);
        QFETCH(qint64, resumedAt);
        Rig rig(options);
        const FirmwareUpdateOutcome cut = rig.run();
        QVERIFY(!cut.success);
        QCOMPARE(cut.failedStep, Step::Updating);
        QCOMPARE(cut.startAddress, 0);
        QVERIFY(rig.resumptions.isEmpty());
        QCOMPARE(rig.updater->blocksTaken(), 10);
        // The simulation plugs the cable in again by itself after a while; a second run started
        // earlier would find no mouse.
        QTRY_VERIFY(rig.sim.cable()->isPlugged());

        // blockStarts() covers both runs, so its present size marks where the second one begins.
        const qsizetype before = rig.updater->blockStarts().size();
        // Needed for two checks: the resuming handler wants an empty list, and progress.first()
        // below must belong to the second run.
        rig.progress.clear();
        const FirmwareUpdateOutcome outcome = rig.run();
        QVERIFY2(outcome.success, qPrintable(outcome.reason));
        QCOMPARE(outcome.startAddress, resumedAt);
        QCOMPARE(rig.update.startAddress(), resumedAt);
        // Block by block from the updater's address, none before it.
        const QList<qint64> starts = rig.updater->blockStarts().mid(before);
        // The image makes 28 blocks, 27 full ones and a last one of 3072 bytes. Resumed at 40,960,
        // 28 - 10 = 18 are left; from 0 it is all 28.
        QCOMPARE(starts.size(), 28 - resumedAt / 4096);
        for (qsizetype i = 0; i < starts.size(); ++i)
            QCOMPARE(starts.at(i), resumedAt + 4096 * i);
        if (resumedAt > 0) {
            // 40,960 of the image's 113,664 bytes were in the mouse.
            QCOMPARE(rig.resumptions, (QList<QPair<qint64, int>>{{resumedAt, 36}}));
            QVERIFY(rig.progress.first() >= 36);
        } else {
            // A start from address 0 is no resumption, so the signal must not be sent.
            QVERIFY(rig.resumptions.isEmpty());
        }
        // The image the updater checked was whole: the mouse restarted with the new version.
        QCOMPARE(rig.updater->blocksTaken(), 10 + 28 - int(resumedAt / 4096));
        QCOMPARE(rig.sim.cable()->firmwareVersion(), QStringLiteral("3.2.2"));
        QVERIFY(outcome.mouseReturned);
    }

    void mouseWithoutTheImage_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("withholdArrivals");
        QTest::addColumn<FirmwareReturn>("returned");
        QTest::addColumn<QString>("reason");
        // The text rounds the wait: the 1500 ms set in the test are shown as 2 s.
        QTest::newRow("not back") << QStringList{} << true << FirmwareReturn::NotBack
                                  << "the mouse did not come back with 3.2.2 within 2 s";
        QTest::newRow("back with the old version")
            << QStringList{"ota-keep-version"} << false << FirmwareReturn::OtherVersion
            << "the mouse did not come back with 3.2.2: it restarted with 3.1.9";
    }
    void mouseWithoutTheImage()
    {
        QFETCH(QStringList, options);
        QFETCH(bool, withholdArrivals);
        QFETCH(FirmwareReturn, returned);
        QFETCH(QString, reason);
        // The row without an arrival waits this time out in full, so it is kept short; the other
        // row needs the mouse back within it.
        Rig rig(options, FirmwareUpdateTimeouts{300ms, 600ms, 1500ms});
        rig.backend.withholdArrivals = withholdArrivals;
        const FirmwareUpdateOutcome outcome = rig.run();
        QVERIFY(!outcome.success);
        QCOMPARE(outcome.reason, reason);
        QCOMPARE(outcome.returned, returned);
        // The image was sent completely, so the failure belongs to the wait, and kindName() tells
        // it apart from a failed transfer.
        QCOMPARE(outcome.failedStep, Step::WaitingForRestart);
        QCOMPARE(outcome.kindName(), QStringLiteral("not-confirmed"));
        QCOMPARE(outcome.returnMessageKey().isEmpty(), false);
        QCOMPARE(rig.steps.mid(rig.steps.size() - 2),
                 (QList<Step>{Step::WaitingForRestart, Step::Failed}));
        QCOMPARE(rig.finished.size(), 1);
        QVERIFY(!rig.finished.first().success);
        QVERIFY(rig.backend.allClosed());
    }

    void arrivalDuringTheLastAnswersIsNotMissed()
    {
        // The restart wait is long: only an arrival caught before it began ends it at once.
        Rig rig({}, FirmwareUpdateTimeouts{300ms, 600ms, 60s});
        // Keeps back the simulation's own arrival, so that the one sent by hand below is the only
        // one the run can see.
        rig.backend.withholdArrivals = true;
        // Sends the arrival while progress reports 100, before the restart wait begins. The check
        // of mouseReturned() avoids a second arrival if 100 is reported again.
        QObject::connect(&rig.update, &FirmwareUpdate::progress, &rig.backend, [&rig](int p) {
            if (p == 100 && !rig.update.mouseReturned())
                emit rig.backend.deviceArrived(rig.sim.cable()->info());
        });
        const FirmwareUpdateOutcome outcome = rig.run();
        QVERIFY2(outcome.success, qPrintable(outcome.reason));
        QVERIFY(outcome.mouseReturned);
    }

    void oneRunAtATime()
    {
        Rig rig;
        // A QCoro task starts at the call and runs to its first suspension, so the first run is
        // already under way when the second is asked for.
        auto first = rig.update.run(CABLE, PRODUCT);
        const FirmwareUpdateOutcome second = QCoro::waitFor(rig.update.run(CABLE, PRODUCT));
        QVERIFY(!second.success);
        QCOMPARE(second.reason, QStringLiteral("an update is already running"));
        const FirmwareUpdateOutcome outcome = QCoro::waitFor(first);
        QVERIFY2(outcome.success, qPrintable(outcome.reason));
        // The refused run gets its outcome as a return value only; a finished signal from it would
        // look like the end of the first run.
        QCOMPARE(rig.finished.size(), 1);
    }
};

// Creates a QCoreApplication, which the event loops need, without a GUI, so no display is
// required.
QTEST_GUILESS_MAIN(TestFirmwareUpdate)
#include "test_firmware_update.moc"
