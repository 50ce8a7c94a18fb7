// SPDX-License-Identifier: GPL-3.0-or-later
// Faults of the mouse on the settings side, over the simulated mouse: the cable pulled at every
// command of an opening (connection and reads), of a macro write and of a configuration switch,
// and a mouse that answers one of those commands with a cut report, the echo of another command
// or random bytes. Every run must end (the operation completes, the command queue runs out),
// say so where the mouse went away, and leave the stored configurations and macros either as
// they were or as the same run without the fault leaves them: never a third state.
#include "device/device_link.h"
#include "device/hid_discovery.h"
#include "i18n/language_service.h"
#include "protocol/mouse_device.h"
#include "sim/simulated_backend.h"
#include "sim/simulated_mouse.h"
#include "state/state_store.h"
#include "storage/storage.h"
#include "tests/support/page_fixture.h"
#include "ui/page_document.h"
#include "ui/router.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>
#include <qcoro/qcorotask.h>

using namespace zt;
using namespace std::chrono_literals;

namespace {

constexpr auto ReadTimeout = 60ms;
constexpr auto VersionTimeout = 100ms;
// Far beyond any run here: a run that takes this long is stuck.
constexpr int StuckMs = 10000;

const QString ProfilesKey = QStringLiteral("tvn_mouse_profiles_ZT460RX Gaming Mouse");
const QString MacrosKey = QStringLiteral("macro_ZT460RX Gaming Mouse");

enum class Operation
{
    Opening,
    MacroWrite,
    ConfigSwitch
};

enum class Fault
{
    None,
    Unplug,
    Short,
    Echo,
    Random
};

const char *operationName(Operation op)
{
    switch (op) {
    case Operation::Opening:
        return "opening";
    case Operation::MacroWrite:
        return "macro write";
    case Operation::ConfigSwitch:
        return "configuration switch";
    }
    return "";
}

const char *faultName(Fault fault)
{
    constexpr const char *names[] = {"none", "unplug", "short answer", "wrong echo", "random"};
    return names[int(fault)];
}

/// What the program holds for the mouse at one moment: the stored texts and the store's
/// settings record.
struct Held
{
    QJsonArray profiles; ///< without the store's own members (identity, not-in-mouse mark)
    QString macros;
    std::optional<DeviceSettings> settings;
    bool marked = false; ///< a configuration is marked not yet in the mouse
};

/// How one run ended.
struct Ending
{
    bool finished = false;
    bool idle = false;
    QString openError;
    int frames = 0; ///< output reports the operation sent
    Held before;
    Held after;
};

Macro macro(const QString &name, int keys)
{
    Macro m;
    m.name = name;
    m.type = MacroLoopMode::Repeat;
    for (int i = 0; i < keys; ++i) {
        MacroAction action = MacroAction::key(
            i % 4 < 2 ? QStringLiteral("KeyA") : QStringLiteral("KeyB"), i % 2 == 0);
        // Fixed, so that the stored texts of two runs can be compared.
        action.id = QStringLiteral("%1-%2").arg(name).arg(i);
        m.actions.append(action);
    }
    return m;
}

/// Completes `task` into `done`, so that a run can be waited for with a bound.
QCoro::Task<> completeInto(QCoro::Task<> task, bool *done)
{
    co_await task;
    *done = true;
}

template <typename T> QCoro::Task<> discard(QCoro::Task<T> task)
{
    co_await task;
}

/// One page of the program over the simulated cable, with its own stored data.
class Rig
{
public:
    explicit Rig(const QString &path)
        : link(&backend, ReadTimeout), storage(path), language(&storage, &assets)
    {
    }

    /// A store over `over` (the rig's link when none).
    std::unique_ptr<StateStore> newStore(DeviceLink *over = nullptr)
    {
        return std::make_unique<StateStore>(over ? over : &link, &storage, &language, AssetStore(),
                                            VersionTimeout);
    }
    SimulatedMouse *mouse() const { return backend.cable(); }

    Held held(const StateStore &store) const
    {
        Held h{{}, storage.getItem(MacrosKey).value_or(QString()), store.mouseConfigInfo()};
        const QJsonArray stored =
            QJsonDocument::fromJson(storage.getItem(ProfilesKey).value_or(QString()).toUtf8())
                .array();
        // Identities differ from run to run; the mark is told apart in the end state.
        for (const auto &item : stored) {
            QJsonObject p = item.toObject();
            p.remove(QStringLiteral("id"));
            h.marked = h.marked || p.contains(QStringLiteral("notInMouse"));
            p.remove(QStringLiteral("notInMouse"));
            h.profiles.append(p);
        }
        return h;
    }

    AssetStore assets;
    SimulatedBackend backend;
    DeviceLink link;
    Storage storage;
    LanguageService language;
};

/// Brings the stored data and the mouse to where the operation starts, without faults: a macro
/// that slot 3 plays, an edited DPI stage, a second configuration with other settings.
bool seed(Rig &rig, StateStore &store, Operation op)
{
    if (!QCoro::waitFor(store.connectMouse()))
        return false;
    DeviceSettings settings = *store.mouseConfigInfo();
    settings.dpi1_value = 1200;
    QCoro::waitFor(store.applyMouseConfig(settings));
    QCoro::waitFor(store.saveMacros(0, {macro(QStringLiteral("First"), 2)}));
    QCoro::waitFor(store.changeButton(3, QStringLiteral("First"), {112, 0, 1, 0}));
    if (op == Operation::ConfigSwitch) {
        store.createProfile(QStringLiteral("Second"));
        QCoro::waitFor(store.switchProfile(1));
        settings.dpi1_value = 2000;
        QCoro::waitFor(store.applyMouseConfig(settings));
        QCoro::waitFor(store.switchProfile(0));
    }
    if (op == Operation::Opening) {
        // The mouse now holds something else than the stored on-board configuration.
        rig.mouse()->setSettingsMemory(SimulatedMouse::factorySettings());
        rig.mouse()->setButtonTable(SimulatedMouse::factoryButtonTable());
    }
    return rig.link.isIdle();
}

/// The first output report a fault is injected at; an opening is also cut before its first.
int firstFrame(Operation op, Fault fault)
{
    return op == Operation::Opening && fault == Fault::Unplug ? 0 : 1;
}

void injectFault(SimulatedMouse *mouse, Fault fault, int frame)
{
    if (frame == 0)
        return;
    SimOptions options = mouse->options();
    const int at = mouse->outputFrameCount() + frame;
    if (fault == Fault::Unplug)
        options.unplugAfterFrames = at;
    else if (fault != Fault::None)
        options.garbleAfterFrames = at;
    if (fault == Fault::Short)
        options.garble = SimOptions::Garble::Short;
    else if (fault == Fault::Echo)
        options.garble = SimOptions::Garble::Echo;
    mouse->setOptions(options);
}

QCoro::Task<> start(Operation op, StateStore &store)
{
    switch (op) {
    case Operation::Opening:
        return discard(store.connectMouse());
    case Operation::MacroWrite:
        return discard(store.saveMacros(0, {macro(QStringLiteral("Second"), 6)}));
    case Operation::ConfigSwitch:
        return discard(store.switchProfile(1));
    }
    return discard(store.connectMouse());
}

/// Seeds, injects `fault` at the operation's output report `frame` (from 1; 0 for an open
/// that finds the mouse gone), runs the
/// operation and waits for it and for the command queue, both bounded.
Ending run(Operation op, Fault fault, int frame)
{
    QTemporaryDir dir;
    Rig rig(dir.filePath(QStringLiteral("storage.json")));
    auto seeding = rig.newStore();
    Ending ending;
    if (!seed(rig, *seeding, op))
        return ending;
    // An opening is a reloaded page's: its own link, which opens the mouse again, and its own
    // store, which has read nothing yet.
    const bool opening = op == Operation::Opening;
    DeviceLink reloaded(&rig.backend, ReadTimeout);
    DeviceLink &link = opening ? reloaded : rig.link;
    std::unique_ptr<StateStore> fresh = opening ? rig.newStore(&reloaded) : nullptr;
    StateStore &store = fresh ? *fresh : *seeding;
    ending.before = rig.held(store);
    const int framesBefore = rig.mouse()->outputFrameCount();
    // Frame 0: the mouse goes between the listing and the open.
    if (fault == Fault::Unplug && frame == 0)
        rig.backend.setOpenError(rig.mouse(), HidOpenError::NotFound);
    injectFault(rig.mouse(), fault, frame);

    auto running = completeInto(start(op, store), &ending.finished);
    [[maybe_unused]] const bool ended = QTest::qWaitFor([&] { return ending.finished; }, StuckMs);
    ending.idle = QTest::qWaitFor([&] { return link.isIdle(); }, StuckMs);
    // The lost device is told from the event loop, after the commands that failed.
    [[maybe_unused]] const bool told =
        fault != Fault::Unplug ||
        QTest::qWaitFor([&] { return !store.openError().isEmpty(); }, StuckMs);
    ending.openError = store.openError();
    ending.frames = rig.mouse()->outputFrameCount() - framesBefore;
    ending.after = rig.held(store);
    return ending;
}

/// The run without a fault: how many output reports the operation sends and what it leaves.
const Ending &reference(Operation op)
{
    static QMap<Operation, Ending> runs;
    if (!runs.contains(op))
        runs.insert(op, run(op, Fault::None, 0));
    return runs[op];
}

/// "old", "new", or for an opening, whose button and settings reads are stored one by one,
/// "buttons new" or "settings new" when only one of them was taken; empty for any other state.
QString endState(Operation op, const Held &after, const Held &before, const Held &fresh)
{
    if (op != Operation::Opening) {
        const auto same = [&](const Held &h) {
            return after.profiles == h.profiles && after.macros == h.macros &&
                   after.settings == h.settings;
        };
        // A change the mouse did not confirm stays stored, marked for the next opening.
        const QString mark = after.marked ? QStringLiteral(", not yet in the mouse") : QString();
        return same(before)  ? QStringLiteral("old") + mark
               : same(fresh) ? QStringLiteral("new") + mark
                             : QString();
    }
    if (after.macros != before.macros || after.profiles.size() != before.profiles.size())
        return {};
    for (qsizetype i = 1; i < after.profiles.size(); ++i)
        if (after.profiles.at(i) != before.profiles.at(i))
            return {};
    const auto member = [](const Held &h, const char *name) {
        return h.profiles.at(0).toObject().value(QLatin1String(name));
    };
    const bool keysOld = member(after, "mouseKeys") == member(before, "mouseKeys");
    const bool keysNew = member(after, "mouseKeys") == member(fresh, "mouseKeys");
    const bool configOld = member(after, "defaultConfig") == member(before, "defaultConfig") &&
                           after.settings == before.settings;
    const bool configNew = member(after, "defaultConfig") == member(fresh, "defaultConfig") &&
                           after.settings == fresh.settings;
    if (!(keysOld || keysNew) || !(configOld || configNew))
        return {};
    if (keysOld && configOld)
        return QStringLiteral("old");
    if (keysNew && configNew)
        return QStringLiteral("new");
    return keysNew ? QStringLiteral("buttons new") : QStringLiteral("settings new");
}

} // namespace

Q_DECLARE_METATYPE(Operation)
Q_DECLARE_METATYPE(Fault)

class TestSettingsFaults : public QObject
{
    Q_OBJECT
private slots:
    void everyCommandFaulted_data()
    {
        QTest::addColumn<Operation>("op");
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<int>("frame");
        for (Operation op : {Operation::Opening, Operation::MacroWrite, Operation::ConfigSwitch}) {
            const int frames = reference(op).frames;
            for (Fault fault : {Fault::Unplug, Fault::Short, Fault::Echo, Fault::Random})
                for (int frame = firstFrame(op, fault); frame <= frames; ++frame)
                    QTest::addRow("%s, %s at command %d", operationName(op), faultName(fault),
                                  frame)
                        << op << fault << frame;
        }
    }

    void everyCommandFaulted()
    {
        QFETCH(Operation, op);
        QFETCH(Fault, fault);
        QFETCH(int, frame);
        const Ending &fresh = reference(op);
        QVERIFY(fresh.finished);
        const Ending ending = run(op, fault, frame);
        QVERIFY2(ending.finished, "the operation never ended");
        QVERIFY2(ending.idle, "a command is still queued or waiting");
        if (fault == Fault::Unplug)
            QVERIFY2(!ending.openError.isEmpty(), "the store does not say the mouse is gone");
        const QString state = endState(op, ending.after, ending.before, fresh.after);
        QVERIFY2(!state.isEmpty(), "the stored data is neither as before nor as without fault");
        ++m_tally[QStringLiteral("%1, %2: %3")
                      .arg(QLatin1String(operationName(op)), QLatin1String(faultName(fault)),
                           state)];
        ++m_runs;
    }

    void pageSample_data()
    {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<int>("frame");
        // Commands 4 (version, answered through the pushed report) and 14 (settings).
        for (Fault fault : {Fault::Unplug, Fault::Short, Fault::Echo, Fault::Random})
            for (int frame : {3, 5})
                QTest::addRow("opening, %s at command %d", faultName(fault), frame)
                    << fault << frame;
    }

    void pageSample()
    {
        QFETCH(Fault, fault);
        QFETCH(int, frame);
        test::PageFixture fixture(SimulatedBackend::Mode::Cable);
        SimulatedMouse *mouse = fixture.backend.cable();
        // The stored on-board configuration gets another DPI stage than the mouse holds; an
        // opening without fault stores what the mouse holds.
        QVERIFY(fixture.openDevice());
        DeviceSettings settings = *fixture.store()->mouseConfigInfo();
        settings.dpi1_value = 1200;
        QCoro::waitFor(fixture.store()->applyMouseConfig(settings));
        mouse->setSettingsMemory(SimulatedMouse::factorySettings());
        QVERIFY(fixture.openHome());
        QVERIFY(fixture.openDevice());
        const QString fresh = fixture.storage.getItem(ProfilesKey).value_or(QString());
        QCoro::waitFor(fixture.store()->applyMouseConfig(settings));
        mouse->setSettingsMemory(SimulatedMouse::factorySettings());
        const QString before = fixture.storage.getItem(ProfilesKey).value_or(QString());
        QVERIFY(before != fresh);

        QVERIFY(fixture.openHome());
        injectFault(mouse, fault, frame);
        fixture.host.load(
            Router::detailUrl(HidDiscovery::normalizeProductName(mouse->info().productName)));
        if (fault == Fault::Unplug) {
            QTRY_VERIFY_WITH_TIMEOUT(fixture.home(), StuckMs);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(fixture.device() && fixture.device()->isFrameShown() &&
                                         !fixture.device()->isOpening(),
                                     StuckMs);
        }
        QTRY_VERIFY_WITH_TIMEOUT(fixture.document()->link()->isIdle(), StuckMs);
        const QString after = fixture.storage.getItem(ProfilesKey).value_or(QString());
        QVERIFY2(after == before || after == fresh,
                 "the stored configuration is neither as before nor as without fault");
        ++m_pageRuns;
    }

    void cleanupTestCase()
    {
        qInfo().noquote() << "fault matrix:" << m_runs << "store runs," << m_pageRuns
                          << "page runs";
        for (auto it = m_tally.cbegin(); it != m_tally.cend(); ++it)
            qInfo().noquote() << " " << it.key() << it.value();
    }

private:
    QMap<QString, int> m_tally;
    int m_runs = 0;
    int m_pageRuns = 0;
};

QTEST_MAIN(TestSettingsFaults)
#include "test_settings_faults.moc"
