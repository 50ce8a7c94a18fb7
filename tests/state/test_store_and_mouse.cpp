// SPDX-License-Identifier: GPL-3.0-or-later
// The mouse and the store agree, or the program says they do not: two programs (a long-lived
// window session and command-line runs, each a state store of its own) over one store file and
// one simulated mouse. Only the configuration in use reaches the mouse; an edit changes what it
// names; a write the mouse did not confirm leaves the configuration marked, and the next opening
// writes it; values the program refuses never lock the user out. A seeded random run of both
// programs under faults of the mouse checks all of it after every step.
#include "buttons/macro_encoder.h"
#include "device/device_link.h"
#include "i18n/language_service.h"
#include "protocol/mouse_device.h"
#include "protocol/mouse_protocol.h"
#include "sim/simulated_backend.h"
#include "state/state_store.h"
#include "storage/storage.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <qcoro/qcorotask.h>

using namespace zt;

namespace {

// Completes the storage keys of the profile list and of the macro list. The helpers that read the
// disk find the programs' data only under this exact name; under another one onDisk() would fall
// back to the built-in profiles.
const QString Device = QStringLiteral("ZT460RX Gaming Mouse");
/// Time-outs of the programs: generous where a test counts on answers, short in the random run,
/// where a missed answer under load is one more fault the programs must get through.
constexpr std::chrono::milliseconds ReadTimeout{150};
// Goes to the state store, while ReadTimeout goes to the device link; the two fault values below
// replace them in the same places.
constexpr std::chrono::milliseconds VersionTimeout{200};
constexpr std::chrono::milliseconds FaultReadTimeout{30};
constexpr std::chrono::milliseconds FaultVersionTimeout{50};

/// One program: its own device link, store object, language and state store, over the shared
/// mouse and store file.
struct Program
{
    // Members are built in the order they are declared, so `assets` exists before `language` takes
    // its address although the list does not name it. `store` is given an AssetStore of its own,
    // not the member.
    Program(SimulatedBackend *backend, const QString &storePath, bool underFaults = false)
        : link(backend, underFaults ? FaultReadTimeout : ReadTimeout), storage(storePath),
          language(&storage, &assets), store(&link, &storage, &language, AssetStore(),
                                             underFaults ? FaultVersionTimeout : VersionTimeout)
    {
    }
    // True only if the connection succeeded and the store then has settings to show. Tests
    // dereference mouseConfigInfo() after this check, so it must come first.
    bool open() { return QCoro::waitFor(store.connectMouse()) && store.mouseConfigInfo(); }

    // The order of these members matters: `store` is declared last and so destroyed first, while
    // the link, storage and language it was given pointers to still exist.
    AssetStore assets;
    DeviceLink link;
    Storage storage;
    LanguageService language;
    StateStore store;
};

// One button as the four bytes of the mouse's table, each number cut to a byte: {16, 0, 62, 0}
// gives 10 00 3e 00 in hex.
QByteArray slotBytes(int type, int code1, int code2, int code3)
{
    QByteArray bytes;
    for (int b : {type, code1, code2, code3})
        bytes.append(char(b));
    return bytes;
}

// Joins the slots without gaps, so slot n takes bytes 4n to 4n+3. The random run relies on this
// when it replaces a single slot in the expected bytes.
QByteArray tableBytes(const ButtonTable &table)
{
    QByteArray bytes;
    for (const auto &r : table)
        bytes += slotBytes(r.type, r.code1, r.code2, r.code3);
    return bytes;
}

/// What the mouse holds of a configuration: its settings memory and its button table.
QByteArray settingsBytes(const DeviceSettings &settings)
{
    // Leaves out the first 8 bytes of the frame and cuts the rest to the size of the memory, so
    // the result compares directly with settingsMemory().
    return mouse_protocol::settingsFrame(settings).mid(8, SimulatedMouse::SETTINGS_SIZE);
}

// `keys` counts actions, and their flag alternates from true: the default 2 gives one true and one
// false. The callers pass even counts, which leaves no action without its partner.
Macro macro(const QString &name, int keys = 2)
{
    Macro m;
    m.name = name;
    m.type = MacroLoopMode::Repeat;
    for (int i = 0; i < keys; ++i)
        m.actions.append(MacroAction::key(QStringLiteral("KeyA"), i % 2 == 0));
    return m;
}

} // namespace

// Each test builds its programs with program() over the mouse and the file of this fixture, then
// compares three views: what a store shows, what onDisk() reads and what mouse() holds. The disk
// and the mouse are read past the programs, so a program's own belief about them proves nothing
// here.
class TestStoreAndMouse : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Programs keep a plain pointer to this backend. They are locals of the tests and end before
    // cleanup() releases it.
    std::unique_ptr<SimulatedBackend> m_backend;

    QString storePath() const { return m_dir->filePath(QStringLiteral("storage.json")); }
    SimulatedMouse *mouse() const { return m_backend->cable(); }
    // Each call gives a program with nothing in memory shared with the others: they meet only at
    // the backend and the store file. `underFaults` picks the short time-outs.
    std::unique_ptr<Program> program(bool underFaults = false) const
    {
        return std::make_unique<Program>(m_backend.get(), storePath(), underFaults);
    }
    /// The text stored under `key` as it is on disk now (read without a store object, whose
    /// file watcher costs more than the read).
    QString storedText(const QString &key) const
    {
        // A file that cannot be opened, text that is not JSON, an absent key and a value that is
        // not a string all give an empty string. The lists are JSON kept inside a string, so the
        // callers parse a second time.
        QFile file(storePath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(file.readAll()).object().value(key).toString();
    }
    /// The list as it is on disk now.
    QList<Profile> onDisk() const
    {
        // No text means that no list was stored yet, and the built-in profiles stand for it. Text
        // that cannot be read gives an empty list instead, so damage does not pass for a new
        // store.
        const QString text = storedText(ProfileStore::storageKeyPrefix() + Device);
        if (text.isEmpty())
            return ProfileStore::builtInProfiles();
        return profileListFromText(text.toUtf8()).value_or(QList<Profile>());
    }
    /// The macros as they are on disk now.
    QList<Macro> macrosOnDisk() const
    {
        const QString text = storedText(MacroStore::storageKeyPrefix() + Device);
        return text.isEmpty() ? QList<Macro>()
                              : macroListFromJson(QJsonDocument::fromJson(text.toUtf8()).array())
                                    .value_or(QList<Macro>());
    }
    // The reference points into `list`. With a temporary such as onDisk(), copy the profile or
    // finish with it in the same expression.
    static const Profile &inUse(const QList<Profile> &list)
    {
        return list.at(ProfileStore::activePosition(list));
    }
    /// What of the configuration in use and the stored macros the mouse does not hold; empty
    /// when it holds all of it.
    QString mouseDiffers() const
    {
        const QList<Profile> stored = onDisk();
        const Profile p = inUse(stored);
        const QList<Macro> list = macrosOnDisk();
        // The stored macros are encoded afresh and compared with the start of bank 0; bytes of the
        // bank beyond this area are not looked at.
        const QByteArray area = MacroEncoder().buildArea(list).value_or(QByteArray());
        QStringList differs;
        if (mouse()->settingsMemory() != settingsBytes(p.defaultConfig))
            differs << QStringLiteral("settings %1, stored %2")
                           .arg(QString::fromLatin1(mouse()->settingsMemory().toHex()),
                                QString::fromLatin1(settingsBytes(p.defaultConfig).toHex()));
        if (mouse()->buttonTable() != tableBytes(p.mouseKeys))
            differs << QStringLiteral("buttons %1, stored %2")
                           .arg(QString::fromLatin1(mouse()->buttonTable().toHex()),
                                QString::fromLatin1(tableBytes(p.mouseKeys).toHex()));
        // A mouse whose macro memory was never written holds no macro.
        if (!(list.isEmpty() && mouse()->macroWritesCommitted() == 0) &&
            mouse()->macroBank(0).left(area.size()) != area)
            differs << QStringLiteral("macro memory");
        return differs.join(QStringLiteral("; "));
    }
    bool mouseHoldsInUse() const { return mouseDiffers().isEmpty(); }
    // Starts from default options, so a new fault replaces the earlier one instead of adding to
    // it. A failed QVERIFY here returns from this helper alone; the test is marked failed but runs
    // on to its next check.
    void setFault(const char *key, int value)
    {
        SimOptions options;
        QString error;
        QVERIFY(options.apply(QStringLiteral("%1=%2").arg(QLatin1String(key)).arg(value), &error));
        mouse()->setOptions(options);
    }
    // The options are reset before the mouse is plugged in again, so it does not come back with
    // the old fault still set.
    void clearFaults()
    {
        mouse()->setOptions({});
        if (!mouse()->isPlugged())
            m_backend->plug(mouse());
    }

private slots:
    // Qt Test calls this before each test function and before each row of its data, so no row sees
    // the store file or the mouse memory of another.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_backend = std::make_unique<SimulatedBackend>(SimulatedBackend::Mode::Cable);
    }
    void cleanup()
    {
        m_backend.reset();
        m_dir.reset();
    }

    // setProfileIndex() chooses which configuration is edited without putting it in use, unlike
    // switchProfile(). Edits made after it must therefore stay in the store.
    void anotherConfigurationChangesTheStoreAlone()
    {
        auto cli = program();
        QVERIFY(cli->open());
        QVERIFY(cli->store.createProfile(QStringLiteral("Game")).ok());
        // Taken before the edit. The 400 stored below differs from the 800 the mouse holds, so a
        // write that reached the mouse would show.
        const QByteArray held = mouse()->settingsMemory();
        cli->store.setProfileIndex(1);
        QVERIFY(!cli->store.editsGoToMouse());
        DeviceSettings s = *cli->store.mouseConfigInfo();
        s.dpi1_value = 400;
        QVERIFY(QCoro::waitFor(cli->store.applyMouseConfig(s)).ok());
        QCOMPARE(mouse()->settingsMemory(), held);
        QCOMPARE(onDisk().at(1).defaultConfig.dpi1_value, 400);

        // The next opening reads the mouse into the configuration in use, which stays itself.
        auto next = program();
        QVERIFY(next->open());
        QCOMPARE(next->store.profileIndex(), 0);
        // The values show where the opening put what it read: had it used configuration 1, which
        // was edited last, the 400 there would have become 800.
        QCOMPARE(onDisk().at(0).defaultConfig.dpi1_value, 800);
        QCOMPARE(onDisk().at(1).defaultConfig.dpi1_value, 400);
    }

    // Here configuration 1 is really in use. A new program must find that out from the store and
    // send its edits there, not to the first in the list.
    void openingEditsTheConfigurationInUse()
    {
        auto first = program();
        QVERIFY(first->open());
        QVERIFY(first->store.createProfile(QStringLiteral("Game")).ok());
        QVERIFY(QCoro::waitFor(first->store.switchProfile(1)).ok());
        // Ends the first program, so the window has only the file and the mouse to learn from.
        first.reset();

        auto window = program();
        QVERIFY(window->open());
        QCOMPARE(window->store.profileIndex(), 1);
        QVERIFY(QCoro::waitFor(window->store.changeButton(3, QStringLiteral("F5"), {16, 0, 62, 0}))
                    .ok());
        QCOMPARE(onDisk().at(1).mouseKeys.at(3).code2, 62);
        // Code 62 in configuration 1 and 0 in the same slot of configuration 0 show that the edit
        // went to one of them alone.
        QCOMPARE(onDisk().at(0).mouseKeys.at(3).code2, 0);
    }

    // Six operations, each cut off at its first or second frame, make twelve rows. The names stand
    // in the order of the cases in the test's switch; a new operation needs both, and a higher
    // loop bound.
    void unconfirmedWriteIsWrittenAtTheNextOpening_data()
    {
        QTest::addColumn<int>("operation");
        QTest::addColumn<int>("frame");
        const char *names[] = {"settings",   "button",       "switch",
                               "macro save", "macro delete", "factory reset"};
        for (int op = 0; op < 6; ++op)
            for (int frame : {1, 2})
                QTest::addRow("%s, cable pulled at its write %d", names[op], frame) << op << frame;
    }
    void unconfirmedWriteIsWrittenAtTheNextOpening()
    {
        QFETCH(int, operation);
        QFETCH(int, frame);
        auto cli = program();
        QVERIFY(cli->open());
        StateStore &store = cli->store;
        QVERIFY(store.createProfile(QStringLiteral("Game")).ok());
        // Gives configuration 1 a DPI of its own, so that a switch to it changes what the mouse
        // must hold. The index then goes back to 0, the configuration in use, for the operations
        // below.
        store.setProfileIndex(1);
        DeviceSettings other = *store.mouseConfigInfo();
        other.dpi1_value = 1200;
        QVERIFY(QCoro::waitFor(store.applyMouseConfig(other)).ok());
        store.setProfileIndex(0);
        // Puts a macro in place 0 for the delete to remove, and makes place 1 the next free one
        // for the save.
        QVERIFY(QCoro::waitFor(store.saveMacros(0, {macro(QStringLiteral("Old"))})).ok());
        QVERIFY(mouseHoldsInUse());

        // The option takes a total count of frames, so the frames already sent are added: after 12
        // frames, `frame` 2 sets 14.
        setFault("unplug-after-frames", mouse()->outputFrameCount() + frame);
        // The lambda has no co_await or co_return, so it is a plain function that is called at
        // once and hands on the task of the store. It can capture by reference because it has
        // returned before anything waits.
        QCoro::Task<OperationResult> running = [&]() -> QCoro::Task<OperationResult> {
            DeviceSettings s = *store.mouseConfigInfo();
            switch (operation) {
            case 0:
                s.dpi2_value = 2000;
                return store.applyMouseConfig(s);
            case 1:
                return store.changeButton(4, QStringLiteral("F5"), {16, 0, 62, 0});
            case 2:
                return store.switchProfile(1);
            case 3:
                return store.saveMacros(1, {macro(QStringLiteral("New"), 40)});
            case 4:
                return store.deleteMacro(0);
            default:
                return store.restoreFactorySettings();
            }
        }();
        const OperationResult result = QCoro::waitFor(std::move(running));
        // An operation may end before the chosen frame and succeed, so both outcomes are accepted.
        // A failure must be of the not-confirmed kind, with the mark already on disk.
        if (!result.ok()) {
            QCOMPARE(result.kindName(), QStringLiteral("not-confirmed"));
            QVERIFY(!inUse(onDisk()).notInMouse.isEmpty());
        }
        // The store as the operation left it, taken before the next opening can change anything.
        // The loop at the end compares against this copy.
        const QList<Profile> stored = onDisk();
        // The program goes before the mouse is plugged in again, so whatever is written from here
        // on comes from the next opening.
        cli.reset();
        clearFaults();

        auto next = program();
        QVERIFY(next->open());
        // The message is expected only after a failure: a confirmed operation left nothing to
        // write.
        if (!result.ok())
            QCOMPARE(next->store.openingResult().messageKey,
                     QStringLiteral("storedWrittenAtOpening"));
        QVERIFY(inUse(onDisk()).notInMouse.isEmpty());
        QVERIFY(mouseHoldsInUse());
        // Nothing of the user's was read over: the store is as the operation left it.
        for (int i = 0; i < stored.size(); ++i) {
            QCOMPARE(onDisk().at(i).defaultConfig, stored.at(i).defaultConfig);
            QCOMPARE(onDisk().at(i).mouseKeys, stored.at(i).mouseKeys);
        }
    }

    // Tests merging by member: each program starts from settings read before the other's edit was
    // made.
    void parallelEditsOfDifferentMembersAreAllKept()
    {
        auto window = program();
        auto cli = program();
        QVERIFY(window->open());
        QVERIFY(cli->open());
        // `a` still carries the old scroll_flag and `b`, read below, the old dpi2_value. If a
        // program stored its whole structure, the later write would undo the earlier one.
        DeviceSettings a = *window->store.mouseConfigInfo();
        a.dpi2_value = 2000;
        DeviceSettings b = *cli->store.mouseConfigInfo();
        b.scroll_flag = 1;
        // All three tasks are started before the first wait. QCoro tasks run at once up to their
        // first suspension, so the operations overlap; waiting for each in turn would test nothing
        // in parallel.
        auto first = window->store.applyMouseConfig(a);
        auto second = cli->store.applyMouseConfig(b);
        auto third = cli->store.changeButton(5, QStringLiteral("F5"), {16, 0, 62, 0});
        QVERIFY(QCoro::waitFor(std::move(first)).ok());
        QVERIFY(QCoro::waitFor(std::move(second)).ok());
        QVERIFY(QCoro::waitFor(std::move(third)).ok());
        const Profile stored = inUse(onDisk());
        QCOMPARE(stored.defaultConfig.dpi2_value, 2000);
        QCOMPARE(stored.defaultConfig.scroll_flag, 1);
        QCOMPARE(stored.mouseKeys.at(5).code2, 62);
        QVERIFY(stored.notInMouse.isEmpty());
        QVERIFY(mouseHoldsInUse());
        // The window shows what is stored, the other program's change too.
        QTRY_COMPARE(window->store.mouseConfigInfo()->scroll_flag, 1);
        QTRY_COMPARE(window->store.mouseKeys().at(5).code2, 62);
    }

    // The window stays open while short-lived programs switch and delete. It must follow by
    // configuration, not by its old position in the list.
    void windowFollowsSwitchAndDeletionElsewhere()
    {
        auto window = program();
        QVERIFY(window->open());
        {
            auto cli = program();
            QVERIFY(cli->open());
            QVERIFY(cli->store.createProfile(QStringLiteral("Game")).ok());
            QVERIFY(cli->store.createProfile(QStringLiteral("Work")).ok());
            QVERIFY(QCoro::waitFor(cli->store.switchProfile(2)).ok());
        }
        // The window learns of the switch through its event loop, so the check is repeated until
        // it holds. Editing sooner could still aim at configuration 0.
        QTRY_COMPARE(window->store.profileIndex(), 2);
        DeviceSettings s = *window->store.mouseConfigInfo();
        s.lod_value = 2;
        QVERIFY(QCoro::waitFor(window->store.applyMouseConfig(s)).ok());
        QCOMPARE(onDisk().at(2).defaultConfig.lod_value, 2);
        QCOMPARE(onDisk().at(0).defaultConfig.lod_value, 1);
        {
            auto cli = program();
            QVERIFY(cli->open());
            QVERIFY(QCoro::waitFor(cli->store.switchProfile(0)).ok());
            // Deletes position 1 while 0 is in use, so "Work" moves from position 2 to 1. The
            // checks below look for it there and for the button edit at 0.
            QVERIFY(cli->store.deleteProfile(1).ok());
        }
        QTRY_COMPARE(window->store.profile()->profiles().size(), 2);
        QCOMPARE(window->store.profileIndex(), 0);
        QVERIFY(QCoro::waitFor(window->store.changeButton(6, QStringLiteral("F5"), {16, 0, 62, 0}))
                    .ok());
        QCOMPARE(onDisk().at(0).mouseKeys.at(6).code2, 62);
        QCOMPARE(onDisk().at(1).name, QStringLiteral("Work"));
        QVERIFY(mouseHoldsInUse());
    }

    // Opening fails on a value the program does not accept, yet the factory reset must still work
    // on that same unopened store, and a new program must then open.
    void refusedValuesLeaveTheFactoryReset()
    {
        // Report rate index 5: no panel sets it, and the mouse holds it.
        DeviceSettings odd = DeviceSettings::productDefaults();
        odd.report_rate = 5;
        mouse()->setSettingsMemory(settingsBytes(odd));
        auto cli = program();
        QVERIFY(!cli->open());
        QVERIFY(cli->store.mouseValuesRefused());
        QVERIFY2(cli->store.openingResult().detail.contains(QLatin1String("report_rate")),
                 qPrintable(cli->store.openingResult().detail));
        QVERIFY(QCoro::waitFor(cli->store.restoreFactorySettings()).ok());
        QCOMPARE(mouse()->settingsMemory(), SimulatedMouse::factorySettings());
        QVERIFY(program()->open());
    }

    // A second writer puts a bad value into a configuration that is not in use. It must be caught
    // when a switch would send it.
    void damagedStoredConfigurationNeverReachesTheMouse()
    {
        auto cli = program();
        QVERIFY(cli->open());
        QVERIFY(cli->store.createProfile(QStringLiteral("Game")).ok());
        Storage storage(storePath());
        ProfileStore list(&storage);
        list.initProfiles(QStringLiteral("ZT460RX Gaming Mouse"));
        QVERIFY(list.updateProfile(1, [](Profile &p) { p.defaultConfig.dpi_count = 7; }).ok());
        // Waits until the program has the damaged list; otherwise the switch could act on the good
        // copy it had before.
        QTRY_COMPARE(cli->store.profile()->profiles().at(1).defaultConfig.dpi_count, 7);
        const QByteArray held = mouse()->settingsMemory();
        const OperationResult switched = QCoro::waitFor(cli->store.switchProfile(1));
        QVERIFY(switched.broke(QStringLiteral("storedValues")));
        // A refusal has to come before any write: the mouse memory is unchanged and configuration
        // 0 is still the active one on disk.
        QCOMPARE(mouse()->settingsMemory(), held);
        QVERIFY(onDisk().at(0).active);
    }

    void randomProgramsUnderFaults_data()
    {
        // Set ZT_RANDOM_SEED to the seed in a failure message to repeat its choices. The timing of
        // answers is not fixed by it, and an opening that fails skips the draws of its operation,
        // so later steps can then differ.
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<int>("steps");
        const quint32 seed = qEnvironmentVariableIsSet("ZT_RANDOM_SEED")
                                 ? quint32(qEnvironmentVariableIntValue("ZT_RANDOM_SEED"))
                                 : 20270104u;
        QTest::addRow("seed %u", seed) << seed << 2000;
    }
    void randomProgramsUnderFaults();
};

namespace {

/// What each configuration must hold, by identity, and the macros' names: every change that
/// was reported done, or stored though the mouse did not confirm it.
struct Expected
{
    // Keyed by the profile's id and not by its position, so the order of the list plays no part in
    // the comparison.
    QHash<QString, DeviceSettings> settings;
    QHash<QString, QByteArray> keys;
    QStringList macros;
    QString inUse;
};

// Fills the maps anew, so nothing of an earlier list remains. `inUse` is set only by a profile
// marked active; with none marked it keeps its value, which is empty in a new Expected.
void expectFromDisk(Expected &e, const QList<Profile> &list, const QList<Macro> &macros)
{
    e.settings.clear();
    e.keys.clear();
    for (const auto &p : list) {
        e.settings.insert(p.id, p.defaultConfig);
        e.keys.insert(p.id, tableBytes(p.mouseKeys));
        if (p.active)
            e.inUse = p.id;
    }
    e.macros.clear();
    for (const auto &m : macros)
        e.macros << m.name;
}

} // namespace

// Each step sets a fault, lets the window or a new tool do one operation, and clears the fault.
// The disk is then checked against a model of the change, the mouse against the disk and the
// window against the disk, so that the next step starts from agreement.
void TestStoreAndMouse::randomProgramsUnderFaults()
{
    QFETCH(quint32, seed);
    QFETCH(int, steps);
    QRandomGenerator random(seed);
    const auto storedMacros = [this]() {
        return macrosOnDisk();
    };

    auto window = program(true);
    QVERIFY(window->open());
    QVERIFY(window->store.createProfile(QStringLiteral("Game")).ok());
    QVERIFY(window->store.createProfile(QStringLiteral("Work")).ok());
    bool windowOpen = true;
    Expected expected;
    // The model starts from what is on disk, so it does not depend on the built-in values.
    expectFromDisk(expected, onDisk(), storedMacros());
    int done = 0;
    int unconfirmed = 0;
    int writtenAtOpening = 0;
    qint64 followMs = 0;

    for (int step = 0; step < steps; ++step) {
        const bool fromWindow = random.bounded(2) == 0;
        // A fault of the mouse at one of the next frames, the openings' reads included.
        const int fault = int(random.bounded(6));
        // A frame 1 to 8 ahead, so the fault can strike the opening, the operation, or neither. Of
        // the six values of `fault`, 0, 4 and 5 set none, which leaves about half of the steps
        // undisturbed.
        const int next = mouse()->outputFrameCount() + 1 + int(random.bounded(8));
        if (fault == 1)
            setFault("unplug-after-frames", next);
        else if (fault == 2)
            setFault("garble-after-frames", next);
        else if (fault == 3)
            setFault("drop-answers", 1 + int(random.bounded(2)));

        std::unique_ptr<Program> cli;
        Program *actor = window.get();
        bool opened = true;
        // The tool opens in each of its steps, as a command-line run does. The window opens again
        // only after a step that disconnected it.
        if (!fromWindow) {
            cli = program(true);
            opened = cli->open();
            actor = cli.get();
        } else if (!windowOpen) {
            opened = windowOpen = window->open();
        }
        StateStore &store = actor->store;
        const QList<Profile> list = store.profile()->profiles();
        const int op = int(random.bounded(6));
        QString what = QStringLiteral("opening");
        // A copy that the chosen operation changes as if it succeeded; `expected` stays as it was,
        // for a step that is refused or does not open.
        Expected after = expected;
        // Stays empty when the opening failed, which the checks below tell apart from an operation
        // that ran.
        std::optional<OperationResult> result;
        if (opened) {
            // The edit each operation makes, on the configuration in use.
            const QString edited = inUse(list).id;
            QCoro::Task<OperationResult> running = [&]() -> QCoro::Task<OperationResult> {
                DeviceSettings s = *store.mouseConfigInfo();
                QStringList names = expected.macros;
                switch (op) {
                case 0: {
                    // From 400 to 5350 in steps of 50.
                    const int value = 400 + 50 * int(random.bounded(100));
                    what = QStringLiteral("dpi2_value=%1").arg(value);
                    s.dpi2_value = value;
                    after.settings[edited].dpi2_value = value;
                    return store.applyMouseConfig(s);
                }
                case 1: {
                    // Slots 1 to 9; slot 0 is left alone. The codes 58 to 69 carry the labels F1
                    // to F12, so 62 is F5 as in the tests above.
                    const int slot = 1 + int(random.bounded(9));
                    const int code = 58 + int(random.bounded(12));
                    what = QStringLiteral("button %1 = F%2").arg(slot).arg(code - 57);
                    after.keys[edited].replace(4 * slot, 4, slotBytes(16, 0, code, 0));
                    return store.changeButton(slot, QStringLiteral("F%1").arg(code - 57),
                                              {16, 0, code, 0});
                }
                case 2: {
                    const int to = int(random.bounded(quint32(list.size())));
                    what = QStringLiteral("switch to %1").arg(to);
                    after.inUse = list.at(to).id;
                    return store.switchProfile(to);
                }
                case 3: {
                    // With two macros the place is 0, 1 or 2, and 2 appends. From three on it is 0
                    // to 3, so a fourth can be added but no fifth: at four, every place drawn
                    // replaces one.
                    const int at = int(random.bounded(quint32(qMin(3, int(names.size())) + 1)));
                    const QString name = QStringLiteral("M%1").arg(step);
                    what = QStringLiteral("macro save at %1").arg(at);
                    if (at < names.size())
                        names[at] = name;
                    else
                        names.append(name);
                    after.macros = names;
                    return store.saveMacros(at, {macro(name, 2 + 2 * int(random.bounded(8)))});
                }
                case 4:
                    what = QStringLiteral("macro delete");
                    // A delete from an empty list is still asked for, with `after` unchanged:
                    // whatever the answer, the store must not change.
                    if (names.isEmpty())
                        return store.deleteMacro(0);
                    names.removeFirst();
                    after.macros = names;
                    return store.deleteMacro(0);
                default:
                    s.scroll_flag = 1 - s.scroll_flag.value_or(0);
                    what = QStringLiteral("scroll_flag=%1").arg(*s.scroll_flag);
                    after.settings[edited].scroll_flag = s.scroll_flag;
                    return store.applyMouseConfig(s);
                }
            }();
            result = QCoro::waitFor(std::move(running));
        }
        const QString where =
            QStringLiteral("seed %1 (ZT_RANDOM_SEED=%1), step %2, %3 by the %4, fault %5: %6 %7")
                .arg(seed)
                .arg(step)
                .arg(what, fromWindow ? QStringLiteral("window") : QStringLiteral("tool"))
                .arg(fault)
                .arg(result ? result->kindName() : QStringLiteral("not opened"),
                     result ? result->detail : QString());
        // Read before clearFaults(), which plugs the mouse in again. The tool is also ended first,
        // so it cannot write to the mouse once the fault is gone.
        const bool unplugged = !mouse()->isPlugged();
        cli.reset();
        clearFaults();
        if (fromWindow && unplugged) {
            window->store.disconnectMouse();
            windowOpen = false;
        }

        // Every change reported done, or stored though the mouse did not confirm it, is in the
        // store, and nothing else changed.
        if (!result || result->is(OperationResult::Kind::Refused))
            after = expected;
        else
            QVERIFY2(result->ok() || result->is(OperationResult::Kind::NotConfirmed),
                     qPrintable(where));
        const QList<Profile> now = onDisk();
        Expected actual;
        expectFromDisk(actual, now, storedMacros());
        QVERIFY2(actual.settings == after.settings,
                 qPrintable(where + QStringLiteral(": settings")));
        QVERIFY2(actual.keys == after.keys, qPrintable(where + QStringLiteral(": buttons")));
        QVERIFY2(actual.inUse == after.inUse, qPrintable(where + QStringLiteral(": in use")));
        QVERIFY2(actual.macros == after.macros, qPrintable(where + QStringLiteral(": macros")));
        expected = actual;
        if (result && result->ok())
            ++done;
        if (result && result->is(OperationResult::Kind::NotConfirmed))
            ++unconfirmed;

        // The configuration in use is what the mouse holds, or it is marked and the next
        // opening writes it.
        if (!inUse(now).notInMouse.isEmpty()) {
            // A confirmed change may not leave a mark: the mark stands for values the mouse has
            // not acknowledged.
            QVERIFY2(!result || !result->ok(),
                     qPrintable(where + QStringLiteral(": marked after a confirmed change")));
            // The next opening that the mouse answers writes it (on a loaded machine an opening
            // may miss an answer of its own).
            bool reopened = false;
            // Each attempt is a new program, with the faults already cleared, and the first that
            // opens ends the loop.
            for (int attempt = 0; attempt < 5 && !reopened; ++attempt)
                reopened = program(true)->open();
            QVERIFY2(reopened, qPrintable(where + QStringLiteral(": the next opening")));
            QVERIFY2(inUse(onDisk()).notInMouse.isEmpty(), qPrintable(where));
            ++writtenAtOpening;
        }
        // Holds for both paths: with no mark the mouse must agree already, and with a mark the
        // opening above has just written it.
        QVERIFY2(mouseHoldsInUse(),
                 qPrintable(where + QStringLiteral(": the mouse differs: ") + mouseDiffers()));
        // The window shows what is stored before its next step.
        QElapsedTimer following;
        following.start();
        // The wait runs the event loop, without which the window could not notice the change in
        // the file. The limit is 5 seconds a step; the sum printed at the end shows what following
        // really costs.
        const bool followed =
            QTest::qWaitFor([&] { return window->store.profile()->profiles() == onDisk(); }, 5000);
        followMs += following.elapsed();
        QVERIFY2(followed,
                 qPrintable(where + QStringLiteral(": the window did not follow the store")));
    }
    // The counts are not checked. They show whether the run met enough faults to mean anything:
    // with none unconfirmed, the repair at opening was hardly tried.
    qInfo("%d steps: %d done, %d not confirmed, %d written at the next opening; %lld ms waiting "
          "for the window to follow",
          steps, done, unconfirmed, writtenAtOpening, followMs);
}

QTEST_GUILESS_MAIN(TestStoreAndMouse)
#include "test_store_and_mouse.moc"
