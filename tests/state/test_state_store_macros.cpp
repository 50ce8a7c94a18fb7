// SPDX-License-Identifier: GPL-3.0-or-later
// Saving macros through the state store against the simulated mouse: the list, the macro
// memory and the buttons that play the macros, every refusal before anything is stored or
// sent, and the rollback of a macro write that failed.
#include "buttons/macro_encoder.h"
#include "buttons/macro_store.h"
#include "protocol/mouse_device.h"
#include "tests/support/session_fixture.h"

#include <QTest>
#include <qcoro/qcorotask.h>

using namespace zt;
using zt::test::SessionFixture;

namespace {

// refused() looks for this key to show that a refused save reached no storage. It has to match the
// key the macro store writes under, or that check would pass without testing anything.
const QString MacrosKey = QStringLiteral("macro_ZT460RX Gaming Mouse");

// The argument keys counts actions, not key strokes: the flag alternates from true, so 2 gives
// true, false, and an odd count ends on true. 0 gives a macro without actions. The mode goes in
// unchecked, which lets a test build a macro with a mode that does not exist.
Macro macro(const QString &name, int mode = MacroLoopMode::Repeat, int keys = 2)
{
    Macro m;
    m.name = name;
    m.type = mode;
    for (int i = 0; i < keys; ++i)
        m.actions.append(MacroAction::key(QStringLiteral("KeyA"), i % 2 == 0));
    return m;
}

OperationResult save(SessionFixture &session, int position, const QList<Macro> &macros)
{
    // Blocks in an event loop until the save has ended, so the result is final. A position equal
    // to the list's length appends; a lower one replaces what stands there.
    return QCoro::waitFor(session.store.saveMacros(position, macros));
}

/// The list the storage holds for the mouse, as a new page would load it.
QList<Macro> storedList(SessionFixture &session)
{
    // A second MacroStore shares nothing with the session but the storage, so a list changed in
    // memory and not written shows up as a difference.
    MacroStore reader(&session.storage);
    return reader.initMacro(session.store.deviceName());
}

} // namespace

// Each test builds its own SessionFixture and checks a save in up to three places: the list in the
// store, the list in the storage, and what the simulated mouse received. In the command lists 13
// is a chunk of the macro memory, 16 closes that memory and 9 is the button table.
class TestStateStoreMacros : public QObject
{
    Q_OBJECT
private slots:
    void appendsAndWritesTheWholeList()
    {
        SessionFixture session;
        QVERIFY(session.connected());
        QVERIFY(save(session, 0, {macro("One")}).ok());
        // This macro does have a mode, UntilSameKey, which must come back unchanged; the one saved
        // without a mode is three.
        Macro unset = macro("Two", MacroLoopMode::UntilSameKey);
        Macro three = macro("Three", MacroLoopMode::Unset);
        QVERIFY(save(session, 1, {unset, three}).ok());

        const QList<Macro> &list = session.store.macro()->macroList();
        QCOMPARE(list.size(), 3);
        QCOMPARE(list.at(1).type, MacroLoopMode::UntilSameKey); // firmware 3.1.9 knows mode 4
        QCOMPARE(list.at(2).type, MacroLoopMode::Repeat);       // no mode chosen: mode 0
        QCOMPARE(storedList(session), list);
        // The expected bytes are encoded from the list as the store holds it, after Unset became
        // Repeat. The bank is compared for the length of the area; what lies behind it is not
        // checked.
        const QByteArray area = *MacroEncoder().buildArea(list);
        QCOMPARE(session.mouse()->macroBank(0).left(area.size()), area);
        // Each save: the macro memory, closed, then the button table.
        QCOMPARE(session.commandsSinceConnection().count(16), 2);
        QCOMPARE(session.commandsSinceConnection().last(), 9);
    }

    void replacingAMacroRefreshesTheButtonsThatPlayIt()
    {
        SessionFixture session;
        QVERIFY(save(session, 0, {macro("A"), macro("B"), macro("C")}).ok());
        // The second number of the action is the macro's position in the list: 1 for B, 2 for C.
        // Two slots play B, so a refresh that stopped at the first match would fail.
        QVERIFY(QCoro::waitFor(session.store.changeButton(3, "B", {112, 1, 1, 0})));
        QVERIFY(QCoro::waitFor(session.store.changeButton(4, "B", {112, 1, 1, 0})));
        QVERIFY(QCoro::waitFor(session.store.changeButton(5, "C", {112, 2, 1, 0})));

        QVERIFY(save(session, 1, {macro("Burst", MacroLoopMode::UntilOtherKey, 4)}).ok());
        const QList<Macro> &list = session.store.macro()->macroList();
        QCOMPARE(list.size(), 3);
        QCOMPARE(list.at(1).name, QStringLiteral("Burst"));
        const ButtonTable &keys = session.store.mouseKeys();
        for (int slot : {3, 4}) {
            // The position stays 1; the fourth number goes from 0 to 3 as the mode changes from
            // Repeat to UntilOtherKey. These four numbers are the slot's four bytes in the mouse,
            // 70 01 01 03 in hex.
            QCOMPARE(keys.at(slot).action(), (ButtonAction{112, 1, 1, 3}));
            QCOMPARE(keys.at(slot).keyName, QStringLiteral("Burst"));
        }
        QCOMPARE(keys.at(5).action(), (ButtonAction{112, 2, 1, 0}));
        QCOMPARE(session.store.profile()->profiles().at(0).mouseKeys, keys);
        // The table went to the mouse after the macro memory: slots 3 and 4 at bytes 12..19.
        QCOMPARE(session.mouse()->buttonTable().mid(12, 8),
                 QByteArray::fromHex("7001010370010103"));
        QCOMPARE(session.commandsSinceConnection().last(), 9);
    }

    void refused_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("keys");
        QTest::addColumn<int>("copies");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("rule");
        // The index of the macro that broke the rule within the saved ones, or -1 where the
        // refusal concerns the position or the macros taken together.
        QTest::addColumn<int>("macroIndex");
        QTest::addColumn<QString>("message");
        const QString now = QStringLiteral("3.1.9");
        QTest::newRow("position before the list")
            << -1 << "M" << 0 << 2 << 1 << now << "noSuchPosition" << -1
            << "outside the macro list";
        // The list is empty, so 0 is the one position a save may use.
        QTest::newRow("position past the end")
            << 1 << "M" << 0 << 2 << 1 << now << "noSuchPosition" << -1 << "(0 to 0)";
        QTest::newRow("empty name")
            << 0 << "" << 0 << 2 << 1 << now << "macroName" << 0 << "1 to 20 characters";
        // Three spaces would pass a plain length check of 1 to 20; the row shows that a blank name
        // counts as empty.
        QTest::newRow("blank name")
            << 0 << "   " << 0 << 2 << 1 << now << "macroName" << 0 << "1 to 20 characters";
        QTest::newRow("21 characters") << 0 << QString(21, QLatin1Char('n')) << 0 << 2 << 1 << now
                                       << "macroName" << 0 << "1 to 20 characters";
        // Both copies have the mode, and the refusal points at the first, index 0.
        QTest::newRow("no such loop mode") << 0 << "M" << 7 << 2 << 2 << now << "macroLoopMode" << 0
                                           << "loop mode 7 does not exist";
        QTest::newRow("mode 4 before 2.0.0")
            << 0 << "M" << 4 << 2 << 1 << "1.9.9"
            << "macroLoopMode4" << 0 << "needs firmware 2.0.0 or later (the mouse has 1.9.9)";
        QTest::newRow("larger than a bank")
            << 0 << "M" << 0 << 600 << 1 << now << "macroTooLarge" << -1 << "2048";
        // The macros have no actions, so it is their number, 33, that goes past a limit and not
        // their size.
        QTest::newRow("more than 32")
            << 0 << "M" << 0 << 0 << 33 << now << "macroTooLarge" << -1 << "32";
    }
    void refused()
    {
        QFETCH(int, position);
        QFETCH(QString, name);
        QFETCH(int, mode);
        QFETCH(int, keys);
        QFETCH(int, copies);
        QFETCH(QString, version);
        QFETCH(QString, rule);
        QFETCH(int, macroIndex);
        QFETCH(QString, message);
        // The version has to be in the options before the fixture is built, because the session
        // connects to the mouse during construction.
        SimOptions options;
        options.version = version;
        SessionFixture session(SimulatedBackend::Mode::Cable, options);
        QVERIFY(session.connected());
        const QList<Macro> macros(copies, macro(name, mode, keys));

        const OperationResult result = save(session, position, macros);
        QVERIFY(result.is(OperationResult::Kind::Refused));
        QCOMPARE(result.rule, rule);
        // This position is the index of the offending macro, not the list position passed to the
        // save.
        QCOMPARE(result.position, macroIndex);
        QCOMPARE(result.messageKey, QStringLiteral("saveFail"));
        QVERIFY2(result.detail.contains(message), qPrintable(result.detail));
        QVERIFY(session.commandsSinceConnection().isEmpty());
        QVERIFY(!session.stored(MacrosKey));
        QVERIFY(session.store.macro()->macroList().isEmpty());
    }

    void failedMacroWriteKeepsTheSaveForTheNextOpening_data()
    {
        QTest::addColumn<int>("before");
        QTest::newRow("nothing stored before") << 0;
        QTest::newRow("two macros before") << 2;
    }
    void failedMacroWriteKeepsTheSaveForTheNextOpening()
    {
        QFETCH(int, before);
        SessionFixture session;
        for (int i = 0; i < before; ++i)
            QVERIFY(save(session, i, {macro(QStringLiteral("Old%1").arg(i))}).ok());
        if (before > 0)
            QVERIFY(QCoro::waitFor(session.store.changeButton(3, "Old0", {112, 0, 1, 0})));
        // Copies, not references: the store changes its own list and table during the save below.
        const QList<Macro> listBefore = session.store.macro()->macroList();
        const ButtonTable keysBefore = session.store.mouseKeys();
        const QList<int> commandsBefore = session.mouse()->receivedCommands();

        // The mouse object goes away while the first chunk is on its way.
        auto saving = session.store.saveMacros(before, {macro("New", MacroLoopMode::WhileHolding)});
        // The task has already run up to its first wait, so the chunk is sent and its answer is
        // outstanding. Deleting before the save would test a store without a mouse, and deleting
        // after the wait a finished save.
        delete session.store.connectedMouse();
        const OperationResult result = QCoro::waitFor(std::move(saving));

        QVERIFY(result.is(OperationResult::Kind::NotConfirmed));
        QVERIFY2(result.detail.startsWith(
                     QLatin1String("the mouse did not confirm the macro memory (command 13: ")),
                 qPrintable(result.detail));
        // The save stays, and the configuration in use waits for the mouse.
        QCOMPARE(session.store.macro()->macroList().size(), listBefore.size() + 1);
        QCOMPARE(storedList(session), session.store.macro()->macroList());
        QCOMPARE(session.store.mouseKeys(), keysBefore);
        // The entry records that the mouse lacks part of this configuration; without it nothing
        // would tell the next opening to write.
        QVERIFY(!session.store.profile()->profiles().at(0).notInMouse.isEmpty());
        // One chunk went out; no closing command and no button table followed it.
        QCOMPARE(session.mouse()->receivedCommands(), commandsBefore + QList<int>{13});
        // Each earlier save committed one macro write, so the count stays at 0 or 2 and the
        // interrupted one adds nothing.
        QCOMPARE(session.mouse()->macroWritesCommitted(), before);
    }
};

// Needs no display but still creates an application object, whose event loop QCoro::waitFor relies
// on. The moc file is included because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestStateStoreMacros)
#include "test_state_store_macros.moc"
