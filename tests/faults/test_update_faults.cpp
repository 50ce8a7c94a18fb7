// SPDX-License-Identifier: GPL-3.0-or-later
// Faults during the firmware update, against the simulated mouse's updater: at every block, and
// at a sample of packets inside blocks, the cable is pulled, the updater goes silent, reports a
// bad status, reports a burst of sequence errors or pauses without continuing. Each run must
// end in finish or a clear error within its time-outs, never hold up the event loop, and leave
// a mouse whose settings can be opened and read again. A second table destroys the update's
// owner during each step of the run: the run ends as cancelled.

#include "firmware/firmware_update.h"
#include "sim/simulated_updater.h"
#include "state/state_store.h"
#include "tests/support/session_fixture.h"
#include "tests/support/watched_backend.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QMap>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <qcoro/qcorotask.h>
#include <qcoro/qcorotimer.h>
#include <sys/resource.h>

using namespace zt;
using namespace zt::test;
using namespace std::chrono_literals;

namespace {

constexpr int CABLE = SimulatedBackend::CABLE_VENDOR_ID;
constexpr int PRODUCT = SimulatedBackend::PRODUCT_ID;

// The shipped stand-in image and the updater's packet layout: a block start carries 230 bytes,
// each data packet 238.
constexpr qint64 IMAGE_SIZE = 113664;
constexpr int BLOCKS =
    int((IMAGE_SIZE + SimulatedUpdater::BLOCK_SIZE - 1) / SimulatedUpdater::BLOCK_SIZE);
constexpr int START_DATA = SimulatedUpdater::PACKET_SIZE - 10;
constexpr int PACKET_DATA = SimulatedUpdater::PACKET_SIZE - 2;

/// Short waits, so that a fault ends its run in a fraction of a second.
constexpr FirmwareUpdateTimeouts TIMEOUTS{150ms, 400ms, 2s, 200ms};
/// No run may take longer: the image goes out in about a second, each wait ends within the
/// longest of the time-outs above.
constexpr auto RUN_LIMIT = 15s;
/// The longest the event loop may be held up during a run.
constexpr qint64 STALL_LIMIT_MS = 50;

enum class Fault
{
    Unplug,
    Silence,
    BadStatus,
    SequenceErrors,
    PauseWithoutContinue,
};

struct FaultInfo
{
    Fault fault;
    const char *name;
    bool atPackets; ///< can strike inside a block, not only at its start
};

constexpr FaultInfo FAULTS[]{
    {Fault::Unplug, "unplug", true},
    {Fault::Silence, "silence", true},
    {Fault::BadStatus, "bad status", false},
    {Fault::SequenceErrors, "sequence errors", false},
    {Fault::PauseWithoutContinue, "pause without continue", true},
};

/// Error statuses the mouse may report, one per block in turn.
constexpr int BAD_STATUSES[]{0x80, 0x01, 0x81, 0xFC};

int packetsIn(int block)
{
    const qint64 length =
        std::min<qint64>(SimulatedUpdater::BLOCK_SIZE, IMAGE_SIZE - block * qint64(4096));
    return 1 + int((length - START_DATA + PACKET_DATA - 1) / PACKET_DATA);
}

int badStatus(int block)
{
    return BAD_STATUSES[block % std::size(BAD_STATUSES)];
}

QStringList optionsFor(Fault fault, int block, int packet)
{
    const QString b = QString::number(block);
    const QString at = QStringLiteral("ota-fault-packet=%1").arg(packet);
    switch (fault) {
    case Fault::Unplug:
        return {QStringLiteral("ota-unplug-at-block=") + b, at};
    case Fault::Silence:
        return {QStringLiteral("ota-silent-at-block=") + b, at};
    case Fault::BadStatus:
        return {QStringLiteral("ota-status-at-block=%1:%2").arg(block).arg(badStatus(block))};
    case Fault::SequenceErrors:
        // More than the one resend a block gets.
        return {QStringLiteral("ota-seq-error-at-block=%1x3").arg(block)};
    case Fault::PauseWithoutContinue:
        return {QStringLiteral("ota-pause-at-block=") + b, QStringLiteral("ota-no-continue"), at};
    }
    return {};
}

OtaErrorKind expectedError(Fault fault)
{
    switch (fault) {
    case Fault::Unplug:
        return OtaErrorKind::DEVICE_LOST;
    case Fault::BadStatus:
        return OtaErrorKind::REPORT_FROM_DEVICE;
    case Fault::Silence:
    case Fault::SequenceErrors:
    case Fault::PauseWithoutContinue:
        break;
    }
    return OtaErrorKind::TIMEOUT_RECEIVE_RESPONSE;
}

SimOptions simOptions(const QStringList &options)
{
    QString error;
    const auto parsed = SimOptions::parse(options, &error);
    if (!parsed)
        qFatal("bad options: %s", qPrintable(error));
    return *parsed;
}

/// What the kernel counted for the calling thread: nanoseconds it waited to run while runnable
/// (a busy machine), and major page faults (code read back from disk after a page-cache drop).
struct ThreadWaits
{
    qint64 runQueueNs = 0;
    long majorFaults = 0;

    static ThreadWaits now()
    {
        ThreadWaits waits;
        // "time on CPU, time waiting on the run queue, time slices", in nanoseconds.
        if (std::FILE *f = std::fopen("/proc/thread-self/schedstat", "r")) {
            long long onCpu = 0, waiting = 0;
            if (std::fscanf(f, "%lld %lld", &onCpu, &waiting) == 2)
                waits.runQueueNs = waiting;
            std::fclose(f);
        }
        rusage usage{};
        if (getrusage(RUSAGE_THREAD, &usage) == 0)
            waits.majorFaults = usage.ru_majflt;
        return waits;
    }
};

/// Records the largest gap between the ticks of a 5 ms timer while it lives, less the time the
/// machine kept the thread from running: a gap is the code's when the thread could have run.
/// A gap in which the thread waited for the disk to page its code back in is the machine's.
class StallMeter
{
public:
    StallMeter()
    {
        m_clock.start();
        m_waits = ThreadWaits::now();
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
        m_timer.start(5ms);
    }
    qint64 longestMs() { return tick(), m_longest; }

private:
    void tick()
    {
        const qint64 wallNs = m_clock.nsecsElapsed();
        m_clock.restart();
        const ThreadWaits waits = ThreadWaits::now();
        const ThreadWaits before = std::exchange(m_waits, waits);
        if (waits.majorFaults != before.majorFaults)
            return;
        const qint64 ownNs = wallNs - (waits.runQueueNs - before.runQueueNs);
        m_longest = std::max(m_longest, ownNs / 1'000'000);
    }

    QTimer m_timer;
    QElapsedTimer m_clock;
    ThreadWaits m_waits;
    qint64 m_longest = 0;
};

/// How one run ended: empty while it goes on. Shared with the run's continuation, which may
/// come after the test gave up on it.
struct RunEnd
{
    std::optional<FirmwareUpdateOutcome> outcome;
    QPointer<QEventLoop> loop;
};

/// Awaits `running` on its own, so that the run may outlive the test's wait for it.
QCoro::Task<> collect(QCoro::Task<FirmwareUpdateOutcome> running, std::shared_ptr<RunEnd> end)
{
    end->outcome = co_await running;
    if (end->loop)
        end->loop->quit();
}

/// Runs `update` in an event loop for at most `limit`; the run's outcome, or nothing when it
/// did not end in time.
std::optional<FirmwareUpdateOutcome> runFor(FirmwareUpdate &update, std::chrono::milliseconds limit)
{
    QEventLoop loop;
    auto end = std::make_shared<RunEnd>();
    end->loop = &loop;
    collect(update.run(CABLE, PRODUCT), end); // not awaited: `end` says when it is over
    if (!end->outcome) {
        QTimer::singleShot(limit, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return end->outcome;
}

QString outcomeName(const FirmwareUpdateOutcome &outcome)
{
    if (outcome.success)
        return QStringLiteral("finish");
    return outcome.error ? outcome.error->name() : outcome.reason;
}

/// A connected session over the cable mouse with its updater, as the device page has it.
struct Rig
{
    SessionFixture session{SimulatedBackend::Mode::Cable};
    SimulatedUpdater *updater = new SimulatedUpdater(session.backend.cable());
    std::optional<DeviceSettings> settingsBefore = session.store.mouseConfigInfo();

    explicit Rig(const QStringList &options)
    {
        const auto parsed = SimulatedUpdater::parseOptions(simOptions(options).ota);
        if (!parsed)
            qFatal("bad updater options: %s", qPrintable(options.join(QLatin1Char(' '))));
        updater->setOptions(*parsed);
    }

    /// Opens the mouse afresh, as a new page does, and reads its settings.
    std::optional<DeviceSettings> readSettingsAgain()
    {
        DeviceLink link(&session.backend, SessionFixture::ReadTimeout);
        StateStore store(&link, &session.storage, &session.language, AssetStore(),
                         SessionFixture::VersionTimeout);
        auto connecting = store.connectMouse({}, {});
        if (!QCoro::waitFor(connecting))
            return std::nullopt;
        return store.mouseConfigInfo();
    }
};

// What the matrix saw, printed at the end.
int g_runs = 0;
QMap<QString, int> g_outcomes{{QStringLiteral("finish"), 0}};
qint64 g_longestStallMs = 0;

} // namespace

class TestUpdateFaults : public QObject
{
    Q_OBJECT
private slots:
    void faultMatrix_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("block");
        QTest::addColumn<int>("packet");
        // Every fault at every block's start; the faults that can strike inside a block also at
        // its second, middle and last packet, in the first, a middle and the last block.
        for (const FaultInfo &f : FAULTS) {
            for (int block = 0; block < BLOCKS; ++block) {
                QList<int> packets{0};
                if (f.atPackets && (block == 0 || block == BLOCKS / 2 || block == BLOCKS - 1))
                    packets << 1 << packetsIn(block) / 2 << packetsIn(block) - 1;
                for (int packet : packets)
                    QTest::addRow("%s at block %d packet %d", f.name, block, packet)
                        << int(f.fault) << block << packet;
            }
        }
    }
    void faultMatrix()
    {
        QFETCH(int, fault);
        QFETCH(int, block);
        QFETCH(int, packet);
        Rig rig(optionsFor(Fault(fault), block, packet));
        QVERIFY(rig.session.connected());
        QVERIFY(rig.settingsBefore);
        FirmwareUpdate update(&rig.session.link, rig.session.assets, TIMEOUTS);

        qint64 stallMs = 0;
        std::optional<FirmwareUpdateOutcome> outcome;
        {
            StallMeter meter;
            outcome = runFor(update, RUN_LIMIT);
            stallMs = meter.longestMs();
        }
        QVERIFY2(outcome, "the run did not end within its time-outs");
        ++g_runs;
        g_outcomes[outcomeName(*outcome)] += 1;
        g_longestStallMs = std::max(g_longestStallMs, stallMs);
        QVERIFY2(stallMs < STALL_LIMIT_MS, qPrintable(QStringLiteral("the event loop stalled "
                                                                     "for %1 ms")
                                                          .arg(stallMs)));

        // A clear error, of the fault's kind, from the step that sends the image.
        QVERIFY(!outcome->success);
        QCOMPARE(outcome->failedStep, FirmwareUpdateStep::Updating);
        QVERIFY(outcome->error);
        const OtaError expected{expectedError(Fault(fault)), std::nullopt};
        QCOMPARE(outcome->error->name(), expected.name());
        if (Fault(fault) == Fault::BadStatus)
            QCOMPARE(outcome->error->deviceErrorCode, std::optional<int>(badStatus(block)));
        QVERIFY(!outcome->reason.isEmpty());
        QCOMPARE(rig.updater->blocksTaken(), block);
        QCOMPARE(rig.session.backend.cable()->firmwareVersion(), QStringLiteral("3.1.9"));

        // The mouse is back (after a pulled cable, a moment later) and its settings read again.
        QTRY_VERIFY(rig.session.backend.cable()->isPlugged());
        QCOMPARE(rig.readSettingsAgain(), rig.settingsBefore);
    }

    void ownerDestroyedDuringEachStep_data()
    {
        QTest::addColumn<FirmwareUpdateStep>("step");
        QTest::newRow("finding the updater") << FirmwareUpdateStep::FindingUpdater;
        QTest::newRow("updating") << FirmwareUpdateStep::Updating;
        QTest::newRow("waiting for the restart") << FirmwareUpdateStep::WaitingForRestart;
    }
    void ownerDestroyedDuringEachStep()
    {
        // The Others tab goes with the page while its update runs (after a success, the page
        // goes home as the mouse restarts): the run must still end, as cancelled, and release
        // everything it held.
        QFETCH(FirmwareUpdateStep, step);
        SimulatedBackend sim(SimulatedBackend::Mode::Cable);
        new SimulatedUpdater(sim.cable());
        // A slow open keeps the run a moment in FindingUpdater; arrivals kept back keep it
        // waiting in WaitingForRestart until its time-out.
        test::WatchedBackend backend(&sim, 20ms);
        backend.withholdArrivals = true;
        const AssetStore assets;
        auto *owner = new QObject;
        auto *update = new FirmwareUpdate(&backend, assets, TIMEOUTS, owner);
        std::optional<FirmwareUpdateStep> destroyedIn;
        QObject::connect(update, &FirmwareUpdate::stepChanged, owner,
                         [&, update](FirmwareUpdateStep entered) {
                             if (entered != step)
                                 return;
                             // From the event loop: a slot must not delete the run's object.
                             QTimer::singleShot(0, owner, [&, update] {
                                 destroyedIn = update->step();
                                 delete owner;
                             });
                         });
        const std::optional<FirmwareUpdateOutcome> outcome = runFor(*update, RUN_LIMIT);
        QCOMPARE(destroyedIn, std::optional<FirmwareUpdateStep>(step));
        QVERIFY2(outcome, "the run of the destroyed update never ended");
        QVERIFY(!outcome->success);
        QCOMPARE(outcome->reason, QStringLiteral("the update was cancelled"));
        QTRY_VERIFY(backend.allClosed());
    }

    void cleanupTestCase()
    {
        QStringList counts;
        for (auto it = g_outcomes.cbegin(); it != g_outcomes.cend(); ++it)
            counts << QStringLiteral("%1 %2").arg(it.value()).arg(it.key());
        qInfo().noquote() << QStringLiteral("fault matrix: %1 runs (%2); longest event-loop "
                                            "stall %3 ms")
                                 .arg(g_runs)
                                 .arg(counts.join(QLatin1String(", ")))
                                 .arg(g_longestStallMs);
    }
};

QTEST_GUILESS_MAIN(TestUpdateFaults)
#include "test_update_faults.moc"
