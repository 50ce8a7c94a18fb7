// SPDX-License-Identifier: GPL-3.0-or-later
// What the state store's operations yield: the rules each checks itself before anything is
// stored or sent, and a write the mouse does not confirm (no answer, a short answer, an answer
// to another command, the mouse gone), which is NotConfirmed, never done, names the write, and
// keeps what the operation says it keeps.
#include "buttons/macro_store.h"
#include "protocol/mouse_device.h"
#include "sim/simulated_mouse.h"
#include "tests/support/session_fixture.h"

#include <QSignalSpy>
#include <QTest>
#include <qcoro/qcorotask.h>

using namespace zt;
using zt::test::SessionFixture;

namespace {

// The first four are set as options of the simulated mouse by injectAtNextFrame(); Deleted is
// carried out by run(), since it concerns the device object on the program's side.
enum class Fault
{
    NoAnswer,
    Short,
    Echo,
    Unplugged, ///< the mouse is unplugged as the write goes out
    Deleted,   ///< the device object goes while the write is on its way
};

enum class Operation
{
    Settings,
    Button,
    ResetOne,
    ResetAll,
    FactoryReset,
    Switch,
    MacroSave,
    MacroDelete,
};

Macro macro(const QString &name)
{
    Macro m;
    m.name = name;
    m.type = MacroLoopMode::Repeat;
    m.actions = {MacroAction::key(QStringLiteral("KeyA"), true),
                 MacroAction::key(QStringLiteral("KeyA"), false)};
    return m;
}

/// Spoils what answers the next frame the mouse receives, and everything after it.
void injectAtNextFrame(SimulatedMouse *mouse, Fault fault)
{
    // The options are copied, changed and set back, so those the session was built with stay in
    // force.
    SimOptions options = mouse->options();
    // The count includes the frames of the connection and of seed(), so the fault has to be set
    // after both. With 12 frames received, the next is 13.
    const int next = mouse->outputFrameCount() + 1;
    switch (fault) {
    case Fault::NoAnswer:
        // A number far above what one operation sends, so a repeated frame would go unanswered as
        // well.
        options.dropAnswers = 1000;
        break;
    case Fault::Short:
    case Fault::Echo:
        options.garbleAfterFrames = next;
        options.garble =
            fault == Fault::Short ? SimOptions::Garble::Short : SimOptions::Garble::Echo;
        break;
    case Fault::Unplugged:
        options.unplugAfterFrames = next;
        break;
    case Fault::Deleted:
        break;
    }
    mouse->setOptions(options);
}

/// What the operation had to be seeded with before the fault (a macro to delete, a
/// configuration to switch to).
bool seed(SessionFixture &session, Operation op)
{
    // start() deletes the macro at position 0, so there has to be one. This writes to the mouse
    // and must come before a fault is set, or the fault would hit the seeding.
    if (op == Operation::MacroDelete)
        return QCoro::waitFor(session.store.saveMacros(0, {macro(QStringLiteral("Old"))})).ok();
    // start() switches to position 1, which does not exist until a configuration is created behind
    // the on-board one.
    if (op == Operation::Switch)
        return session.store.createProfile(QStringLiteral("Game")).ok();
    return true;
}

/// Starts the operation; it runs up to its first write.
QCoro::Task<OperationResult> start(SessionFixture &session, Operation op)
{
    // This is a plain function that hands on the store's own task, so the store's coroutine has
    // begun by the time it returns. The session has to outlive the task.
    StateStore &store = session.store;
    switch (op) {
    case Operation::Settings: {
        DeviceSettings settings = *store.mouseConfigInfo();
        settings.dpi1_value = 1600;
        return store.applyMouseConfig(settings);
    }
    case Operation::Button:
        return store.changeButton(3, QStringLiteral("F5"), {16, 0, 62, 0});
    case Operation::ResetOne:
        return store.resetSingleKey(3);
    case Operation::ResetAll:
        return store.resetAllMouseKeys();
    case Operation::FactoryReset:
        return store.restoreFactorySettings();
    case Operation::Switch:
        return store.switchProfile(1);
    case Operation::MacroSave:
        return store.saveMacros(0, {macro(QStringLiteral("New"))});
    case Operation::MacroDelete:
        return store.deleteMacro(0);
    }
    // Each enumerator returns inside the switch; this line gives the function a value on the path
    // behind it.
    return store.deleteMacro(0);
}

// Apart from Deleted the fault has no effect here; the others must have been set on the simulated
// mouse beforehand. The default therefore means a plain run.
OperationResult run(SessionFixture &session, Operation op, Fault fault = Fault::NoAnswer)
{
    auto running = start(session, op);
    // The order matters: the operation must have sent its first frame before the device object
    // goes, otherwise it would find no mouse and yield another kind of result.
    if (fault == Fault::Deleted)
        delete session.store.connectedMouse();
    // A task can be moved but not copied.
    return QCoro::waitFor(std::move(running));
}

} // namespace

// addColumn() and QFETCH carry these enums through the meta-type system, which must know them
// before their first use. The macro has to stand outside a namespace.
Q_DECLARE_METATYPE(Fault)
Q_DECLARE_METATYPE(Operation)

class TestStateStoreResults : public QObject
{
    Q_OBJECT
private slots:
    // Crosses five faults with eight operations, giving 40 rows with names such as "settings: no
    // answer". The fault decides the status text and the operation decides which write is named,
    // so the two can be checked separately.
    void unconfirmedWrite_data()
    {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("status");
        const struct
        {
            const char *name;
            Fault fault;
            const char *status;
        } faults[] = {
            {"no answer", Fault::NoAnswer, "no answer in time"},
            {"short answer", Fault::Short, "a short answer"},
            {"wrong echo", Fault::Echo, "an answer to another command"},
            {"mouse unplugged", Fault::Unplugged, "the device went away"},
            {"device object gone", Fault::Deleted, "the device went away"},
        };
        // The text names the first write of the operation, the one the fault hits. A switch sends
        // the button table before the settings, and deleting a macro starts with the button table,
        // not the macro memory. The parenthesis stays open because the status follows the command
        // number.
        const struct
        {
            const char *name;
            Operation operation;
            const char *what;
        } operations[] = {
            {"settings", Operation::Settings, "the settings (command 15"},
            {"button", Operation::Button, "the button table (command 9"},
            {"reset one", Operation::ResetOne, "the button table (command 9"},
            {"reset all", Operation::ResetAll, "the buttons' reset (command 9"},
            {"factory reset", Operation::FactoryReset, "the factory settings (command 15"},
            {"switch", Operation::Switch, "the button table (command 9"},
            {"macro save", Operation::MacroSave, "the macro memory (command 13"},
            {"macro delete", Operation::MacroDelete, "the button table (command 9"},
        };
        for (const auto &f : faults)
            for (const auto &o : operations)
                QTest::addRow("%s: %s", o.name, f.name)
                    << f.fault << o.operation << QString::fromLatin1(o.what)
                    << QString::fromLatin1(f.status);
    }
    void unconfirmedWrite()
    {
        QFETCH(Fault, fault);
        QFETCH(Operation, operation);
        QFETCH(QString, what);
        QFETCH(QString, status);
        SessionFixture session;
        QVERIFY(session.connected());
        // Seeding needs a mouse that answers, so it comes before the fault.
        QVERIFY(seed(session, operation));
        // A copy, because a macro save adds to the store's own list.
        const QList<Macro> macrosBefore = session.store.macro()->macroList();
        injectAtNextFrame(session.mouse(), fault);

        const OperationResult result = run(session, operation, fault);
        // Comparing the names of the kinds puts readable text into a failure message, where the
        // enum would give a number.
        QCOMPARE(OperationResult::kindName(result.kind), QStringLiteral("not-confirmed"));
        QCOMPARE(result.messageKey, QStringLiteral("notConfirmed"));
        QVERIFY2(result.detail.startsWith(QStringLiteral("the mouse did not confirm ") + what),
                 qPrintable(result.detail));
        QVERIFY2(result.detail.contains(status), qPrintable(result.detail));

        if (operation == Operation::Settings) {
            // Stored, though the mouse may hold the earlier record.
            QCOMPARE(session.store.mouseConfigInfo()->dpi1_value, 1600);
            // The edited configuration is the one at position 0, so the list entry must have taken
            // the new value as well.
            QCOMPARE(session.store.profile()->profiles().at(0).defaultConfig.dpi1_value, 1600);
        }
        if (operation == Operation::MacroSave) {
            // The save stays, on disk too, for the next opening to write.
            QCOMPARE(session.store.macro()->macroList().size(), macrosBefore.size() + 1);
            // A new reader loads from the storage, so the comparison does not merely repeat what
            // the session has in memory.
            MacroStore reader(&session.storage);
            QCOMPARE(reader.initMacro(session.store.deviceName()),
                     session.store.macro()->macroList());
        }
        // What the mouse did not confirm is marked in the store as not yet in it.
        QVERIFY(!session.store.profile()
                     ->profiles()
                     .at(session.store.profileIndex())
                     .notInMouse.isEmpty());
    }

    // While a write is on its way nothing may come between its steps (an automatic switch
    // waits for busyEnded): every writing operation counts, once, however it nests.
    void busyUntilTheWriteEnds_data()
    {
        QTest::addColumn<Operation>("operation");
        // With true the store is held as during an update, a second reason to be busy that
        // outlasts the write.
        QTest::addColumn<bool>("heldForUpdate");
        QTest::newRow("settings") << Operation::Settings << false;
        QTest::newRow("button") << Operation::Button << false;
        QTest::newRow("reset one") << Operation::ResetOne << false;
        QTest::newRow("reset all") << Operation::ResetAll << false;
        QTest::newRow("factory reset") << Operation::FactoryReset << false;
        QTest::newRow("switch") << Operation::Switch << false;
        QTest::newRow("macro save") << Operation::MacroSave << false;
        QTest::newRow("macro delete") << Operation::MacroDelete << false;
        QTest::newRow("settings during an update") << Operation::Settings << true;
    }
    void busyUntilTheWriteEnds()
    {
        QFETCH(Operation, operation);
        QFETCH(bool, heldForUpdate);
        SessionFixture session;
        // Seeding a macro is a writing operation itself, so it is finished before the spy starts
        // counting.
        QVERIFY(seed(session, operation));
        QVERIFY(!session.store.isBusy());
        session.store.holdForUpdate(heldForUpdate);
        QSignalSpy ended(&session.store, &StateStore::busyEnded);
        auto running = start(session, operation);
        // Checked before the event loop runs: the store has to be busy from the call on, without a
        // gap in which something else could begin.
        QVERIFY(session.store.isBusy());
        QVERIFY(QCoro::waitFor(std::move(running)).ok());
        QCOMPARE(session.store.isBusy(), heldForUpdate);
        // Without a hold the end of the write emits the signal once, and the release below adds
        // none. With a hold the write emits none and the release emits the one.
        QCOMPARE(ended.count(), heldForUpdate ? 0 : 1);
        session.store.holdForUpdate(false);
        QVERIFY(!session.store.isBusy());
        QCOMPARE(ended.count(), 1);
    }

    void settingsRefused_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("detail");
        // 1234 lies between 200 and 10000 but is not a multiple of 50, so the step alone refuses
        // it.
        QTest::newRow("DPI off the step") << "dpi1_value" << 1234 << "dpiLimits"
                                          << "200 to 10000 in steps of 50";
        // 150 fits the step of 50, which leaves the lower limit as the reason; 10050 in the next
        // row does the same for the upper one.
        QTest::newRow("DPI below the limit") << "dpi2_value" << 150 << "dpiLimits"
                                             << "200 to";
        QTest::newRow("DPI above the limit") << "dpi6_value" << 10050 << "dpiLimits"
                                             << "to 10000";
        QTest::newRow("report rate") << "report_rate" << 4 << "settingRange"
                                     << "0 to 3";
        // The index counts from 0, so 5 is the highest and 6 the first value refused.
        QTest::newRow("stage past the count") << "dpi_index" << 6 << "settingRange"
                                              << "0 to 5";
        QTest::newRow("stage count") << "dpi_count" << 0 << "settingRange"
                                     << "1 to 6";
    }
    void settingsRefused()
    {
        QFETCH(QString, member);
        QFETCH(int, value);
        QFETCH(QString, rule);
        QFETCH(QString, detail);
        SessionFixture session;
        QVERIFY(session.connected());
        const DeviceSettings before = *session.store.mouseConfigInfo();
        DeviceSettings settings = before;
        // The table names a member as text, and the loop finds its pointer to member. A name that
        // matches nothing would leave the settings unchanged and the expected refusal would not
        // come.
        for (const auto &m : DeviceSettings::members())
            if (member == QLatin1String(m.name))
                settings.*(m.field) = value;

        const OperationResult result = QCoro::waitFor(session.store.applyMouseConfig(settings));
        QVERIFY(result.broke(rule));
        QCOMPARE(result.messageKey, QStringLiteral("saveFail"));
        QVERIFY2(result.detail.contains(detail), qPrintable(result.detail));
        // The refused value must not remain in the store, the mouse or the storage; the three
        // checks from here on cover one each.
        QCOMPARE(*session.store.mouseConfigInfo(), before);
        QVERIFY(session.commandsSinceConnection().isEmpty());
        QVERIFY(!session.stored(session.store.profile()->storageKey()));
    }

    void settingsKeepAValueTheMouseHolds()
    {
        // The mouse's own record may hold a DPI value off the product's steps; an edit of
        // another member keeps it.
        SessionFixture session;
        QVERIFY(session.connected());
        DeviceSettings odd = *session.store.mouseConfigInfo();
        // 12000 lies above the limit of 10000, so entering it as a new value would be refused.
        odd.dpi6_value = 12000;
        // Puts the value into the store directly, without the limits of applyMouseConfig(), as if
        // it had come from the mouse.
        session.store.setMouseConfigInfo(odd);
        odd.sleep_light = 5;
        // The value equals the one the store already holds, so it does not count as a change; the
        // settings go out in one command.
        QVERIFY(QCoro::waitFor(session.store.applyMouseConfig(odd)).ok());
        QCOMPARE(session.commandsSinceConnection(), QList<int>{15});
    }

    void leftButtonKeepsItsAction()
    {
        SessionFixture session;
        QVERIFY(session.connected());
        // The rule guards two ways in: changing the single button, and applying a whole table in
        // which slot 0 differs.
        const OperationResult changed =
            QCoro::waitFor(session.store.changeButton(0, QStringLiteral("copy"), {16, 1, 6, 0}));
        QVERIFY(changed.broke(QStringLiteral("leftButton")));
        QCOMPARE(changed.messageKey, QStringLiteral("leftBtnNoChange"));
        // A copy of the table, so the edit of slot 0 does not touch the store before the rule is
        // checked.
        ButtonTable table = session.store.mouseKeys();
        table[0].setAction({16, 1, 6, 0});
        const OperationResult applied = QCoro::waitFor(session.store.applyMouseKeys(table));
        QVERIFY(applied.broke(QStringLiteral("leftButton")));
        QCOMPARE(session.store.mouseKeys().at(0).action(), (ButtonAction{32, 1, 0, 0}));
        QVERIFY(session.commandsSinceConnection().isEmpty());
    }

    void resetsNeedTheMouse()
    {
        SessionFixture session;
        QVERIFY(session.connected());
        // The session connects first and loses the mouse afterwards, so the store has settings and
        // buttons it could reset; the missing mouse is what stops it.
        session.store.disconnectMouse();
        for (auto op : {Operation::ResetOne, Operation::ResetAll, Operation::FactoryReset}) {
            // No fault is set on the simulated mouse, so the result comes from the store's own
            // check and not from a write without an answer.
            const OperationResult result = run(session, op);
            QCOMPARE(OperationResult::kindName(result.kind), QStringLiteral("no-mouse"));
            QCOMPARE(result.messageKey, QStringLiteral("noMouseConnected"));
        }
        QVERIFY(session.commandsSinceConnection().isEmpty());
    }
};

// The waits and the signal spy work with the application object created here; a display is not
// needed.
QTEST_GUILESS_MAIN(TestStateStoreResults)
#include "test_state_store_results.moc"
