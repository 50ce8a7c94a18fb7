// SPDX-License-Identifier: GPL-3.0-or-later
// Macro records as files, the command line and the stored list give them: each fault is
// refused with the member named, and an accepted record reads back from the store as it was.

#include "buttons/macro.h"
#include "buttons/macro_store.h"
#include "storage/storage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

using namespace zt;

namespace {

// Runs JSON macro records through Macro::fromJson and MacroAction::fromJson, and takes accepted
// ones back out through toJson or a MacroStore. The small builders make well-formed parts, and the
// refusal rows put a fault into them. The write-back rows compare whole JSON objects, so a number
// turned into text, or a member gained or lost, shows up. No slot leaves anything behind for
// another; the store case works in a temporary directory of its own.
QJsonObject key(const char *code, const char *action = "keydown")
{
    return {{"type", 1}, {"webCode", code}, {"action", action}};
}

// Takes any JSON value, so that rows can pass text or a fraction where a whole number belongs.
QJsonObject pause(const QJsonValue &ms)
{
    return {{"type", 2}, {"action", ""}, {"delay", ms}};
}

QJsonObject macroOf(const QJsonArray &actions)
{
    return {{"name", "m"}, {"type", 0}, {"actions", actions}};
}

// Wraps the number 1 in arrays, one for each level: nested(2) is [[1]].
QJsonValue nested(int levels)
{
    QJsonValue v = 1;
    for (int i = 0; i < levels; ++i)
        v = QJsonArray{v};
    return v;
}

} // namespace

class TestMacroRecord : public QObject
{
    Q_OBJECT

private slots:
    void refusedWithTheFieldNamed_data()
    {
        QTest::addColumn<QJsonObject>("record");
        QTest::addColumn<QString>("error");
        // Puts the faulty action between a good press and a good release, so the error has to name
        // index 1, counted from 0.
        const auto between = [](const QJsonObject &middle) {
            return macroOf({key("KeyA"), middle, key("KeyA", "keyup")});
        };
        // The expected text is only the start of the error. It ends in a space after the number so
        // that "-5 " cannot match a message about -50.
        QTest::newRow("negative delay") << between(pause(-5)) << "actions[1].delay: -5 ";
        QTest::newRow("fractional delay") << between(pause(2.5)) << "actions[1].delay: 2.5 ";
        // One past the limit: 65535 is accepted in acceptedRecordReadsBackFromTheStore().
        QTest::newRow("delay past 16 bits") << between(pause(65536)) << "actions[1].delay: 65536 ";
        QTest::newRow("delay as a word") << between(pause("soon")) << "actions[1].delay: ";
        QTest::newRow("unknown key code") << macroOf({key("KeyFoo")}) << "actions[0].webCode: ";
        QJsonObject numbered = key("KeyA");
        // A key action needs its code as text; a number is refused, not converted.
        numbered["webCode"] = 65;
        QTest::newRow("key code as a number") << macroOf({numbered}) << "actions[0].webCode: 65 ";
        QTest::newRow("actions not a list")
            << QJsonObject{{"name", "m"}, {"actions", 5}} << "actions: not a list";
        QJsonObject deep = key("KeyA");
        // The value is an array 1000 levels deep, and it must still end in an ordinary refusal
        // that names the member.
        deep["webCode"] = nested(1000);
        QTest::newRow("nested key code") << macroOf({deep}) << "actions[0].webCode: ";
        QTest::newRow("unknown action type")
            << macroOf({QJsonObject{{"type", 9}, {"action", "keydown"}}})
            << "actions[0].type: 9 is no action type";
        // Reading is stricter than encoding: the macro encoder test has an unknown button 7 play
        // as the left one, while a record holding it is refused.
        QTest::newRow("mouse button 7")
            << macroOf({QJsonObject{{"type", 3}, {"webCode", 7}, {"action", "mousedown"}}})
            << "actions[0].webCode: 7 is no mouse button";
        // "mousedown" is a valid action for a mouse button, but not for type 1, a key.
        QTest::newRow("press of another kind")
            << macroOf({key("KeyA", "mousedown")}) << "actions[0].action: ";
        QTest::newRow("action is no object") << macroOf({5}) << "actions[0]: not an";
        QJsonObject cycle = macroOf({});
        // 255 is the highest count accepted; the store case uses it.
        cycle["cycle"] = 300;
        QTest::newRow("repeat count past a byte") << cycle << "cycle: 300 ";
        QJsonArray many;
        // The <= makes one action too many. The row below expects 1025, so it has to change
        // together with MaxActions, now 1024.
        for (int i = 0; i <= Macro::MaxActions; ++i)
            many.append(pause(10));
        QTest::newRow("absurd action count") << macroOf(many) << "actions: 1025 actions";
    }
    void refusedWithTheFieldNamed()
    {
        QFETCH(QJsonObject, record);
        QFETCH(QString, error);
        QString why;
        QVERIFY(!Macro::fromJson(record, &why));
        QVERIFY2(why.startsWith(error), qPrintable(why));
    }

    void actionsWithoutIdGetUuids()
    {
        // The builders leave out the id, so the reader has to make one for each action, the pause
        // included.
        const auto macro = Macro::fromJson(macroOf({key("KeyA"), pause(0), key("KeyA", "keyup")}));
        QVERIFY(macro);
        QSet<QString> ids;
        for (const auto &a : macro->actions) {
            // A random UUID is version 4. Text that does not parse gives a null UUID, which has no
            // such version, so this checks the form of the id as well.
            QCOMPARE(QUuid::fromString(a.id).version(), QUuid::Random);
            ids.insert(a.id);
        }
        QCOMPARE(ids.size(), 3);
    }

    void storedActionIsWrittenBackAsRead_data()
    {
        QTest::addColumn<QJsonObject>("stored");
        // Pauses get no webCode, because the comparison is of whole objects and a member that
        // toJson() does not write would fail it.
        auto action = [](int type, const QJsonValue &code, const char *what) {
            QJsonObject o{{"id", "a"}, {"type", type}, {"action", what}};
            if (type != 2)
                o["webCode"] = code;
            return o;
        };
        QTest::newRow("key press") << action(1, "KeyA", "keydown");
        QTest::newRow("key waiting for its key") << action(1, "", "keyup");
        // Buttons are stored in two forms, text and number. Both mean button 2, but each must be
        // written back in the form it was read in.
        QTest::newRow("button as recorded, in text") << action(3, "2", "mousedown");
        QTest::newRow("button as set in the editor, a number") << action(3, 2, "mouseup");
        // The blank has to survive too, so the stored text is kept beside the number read from it.
        QTest::newRow("button in padded text") << action(3, " 3", "mouseup");
        QTest::newRow("button waiting for its button") << action(3, "", "mousedown");
        QJsonObject recorded = action(2, {}, "");
        recorded["delay"] = 40;
        QTest::newRow("recorded pause") << recorded;
        // A pause put in by hand has the action "time", a recorded one an empty string; the
        // difference must outlive reading and writing.
        QJsonObject inserted = action(2, {}, "time");
        inserted["delay"] = 0;
        QTest::newRow("inserted pause") << inserted;
        // A missing delay stays missing and is not written as 0, which the row above shows to be a
        // value of its own.
        QTest::newRow("inserted pause not yet set") << action(2, {}, "time");
    }
    void storedActionIsWrittenBackAsRead()
    {
        QFETCH(QJsonObject, stored);
        const auto action = MacroAction::fromJson(stored);
        QVERIFY(action);
        QCOMPARE(action->toJson(), stored);
    }

    void changedActionIsStoredInItsNewForm()
    {
        auto action = MacroAction::fromJson(
            QJsonObject{{"id", "a"}, {"type", 3}, {"webCode", "2"}, {"action", "mousedown"}});
        QVERIFY(action);
        QCOMPARE(action->button, std::optional(2));
        QVERIFY(action->press);
        // Only the press changes, so the button keeps its stored text "2" while the action follows
        // the new state.
        action->press = false;
        QCOMPARE(action->toJson().value("webCode"), QJsonValue("2"));
        QCOMPARE(action->toJson().value("action"), QJsonValue("mouseup"));
        // The editor sets a button as a number.
        action->button = 4;
        // A new button drops the old text and is written as the number it was set to.
        QCOMPARE(action->toJson().value("webCode"), QJsonValue(4));
        action->button.reset();
        // An unset button is written as empty text, the same form as the row for a button still
        // waiting to be chosen.
        QCOMPARE(action->toJson().value("webCode"), QJsonValue(""));
    }

    void acceptedRecordReadsBackFromTheStore()
    {
        // Declared before the storage so that it is destroyed after it; the directory is removed
        // with this object.
        QTemporaryDir dir;
        Storage storage(dir.filePath("s.json"));
        // Uses the largest pause and, below, the largest repeat count, so the limits the refusal
        // rows probe from outside are met from inside.
        QJsonArray actions{key("ShiftLeft"), pause(65535), key("ShiftLeft", "keyup"),
                           QJsonObject{{"type", 3}, {"webCode", "4"}, {"action", "mouseup"}}};
        QJsonObject record = macroOf(actions);
        record["cycle"] = 255;
        const auto macro = Macro::fromJson(record);
        QVERIFY(macro);
        MacroStore writer(&storage);
        writer.initMacro(QStringLiteral("ZT460RX"));
        writer.setMacroList({*macro});
        // A second store object, so the list has to arrive by way of the shared Storage and not
        // from the writer's own members. It must ask with the same name the writer used.
        MacroStore reader(&storage);
        QCOMPARE(reader.initMacro(QStringLiteral("ZT460RX")), QList<Macro>{*macro});
    }
};

QTEST_GUILESS_MAIN(TestMacroRecord)
#include "test_macro_record.moc"
