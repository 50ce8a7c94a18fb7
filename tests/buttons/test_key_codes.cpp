// SPDX-License-Identifier: GPL-3.0-or-later
#include "buttons/key_codes.h"

#include <QSet>
#include <QTest>

using namespace zt;

// Checks the lookups from key event codes to HID usages and labels, the make-up of the table
// behind them, and the names given to the bits of a modifier byte. Two of the checks are data
// driven: Qt Test runs the _data slot first, then calls the slot of the same name for each row, so
// columns and QFETCH lines must agree in name and type. The slots share no state and can run in
// any order.
class TestKeyCodes : public QObject
{
    Q_OBJECT
private slots:
    void eventCodes_data();
    void eventCodes();
    void tableIsConsistent();
    void modifierNames_data();
    void modifierNames();
};

void TestKeyCodes::eventCodes_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("usage"); // -1: none
    QTest::addColumn<QString>("label");

    // Letters run from usage 4 to 29 in alphabet order, but digits start with 1 at 30 and end with
    // 0 at 39, so both ends of each run are pinned.
    QTest::newRow("KeyA") << "KeyA" << 4 << "A";
    QTest::newRow("KeyZ") << "KeyZ" << 29 << "Z";
    QTest::newRow("Digit1") << "Digit1" << 30 << "1 !";
    QTest::newRow("Digit0") << "Digit0" << 39 << "0 )";
    QTest::newRow("ShiftRight") << "ShiftRight" << 229 << "SHIFT";
    QTest::newRow("NumpadComma is the main comma") << "NumpadComma" << 54 << ", <";
    QTest::newRow("AudioVolumeUp") << "AudioVolumeUp" << 169 << "Vol+";
    QTest::newRow("AudioVolumeMute") << "AudioVolumeMute" << 168 << "Mute";
    QTest::newRow("F13") << "F13" << 104 << "F13";
    // A key can have a usage and still lack a label. Its label is then the same empty string an
    // unknown code gives, so only the usage tells the two apart.
    QTest::newRow("F14 has no label") << "F14" << 105 << "";
    QTest::newRow("F24") << "F24" << 115 << "";
    QTest::newRow("IntlYen has no label") << "IntlYen" << 137 << "";
    QTest::newRow("IntlRo") << "IntlRo" << 135 << "/";
    QTest::newRow("NumpadDivide") << "NumpadDivide" << 84 << "÷";
    QTest::newRow("NumpadMultiply") << "NumpadMultiply" << 85 << "×";
    QTest::newRow("Numpad0") << "Numpad0" << 98 << "Num 0";
    QTest::newRow("NumpadEqual") << "NumpadEqual" << 103 << "=";
    QTest::newRow("OSLeft") << "OSLeft" << 227 << "WIN";
    QTest::newRow("MetaRight") << "MetaRight" << 231 << "WIN";
    QTest::newRow("Quote") << "Quote" << 52 << "' \"";
    QTest::newRow("Backquote") << "Backquote" << 53 << "`";
    QTest::newRow("Backslash") << "Backslash" << 49 << "\\ |";
    QTest::newRow("ArrowRight") << "ArrowRight" << 79 << "→";
    QTest::newRow("ContextMenu") << "ContextMenu" << 101 << "MENU";
    QTest::newRow("PrintScreen") << "PrintScreen" << 70 << "PR";
    QTest::newRow("empty") << "" << -1 << "";
    QTest::newRow("unknown") << "Fn" << -1 << "";
    QTest::newRow("case matters") << "keya" << -1 << "";
}

void TestKeyCodes::eventCodes()
{
    QFETCH(QString, code);
    QFETCH(int, usage);
    QFETCH(QString, label);
    const auto found = keyCodeFromEventCode(code);
    // An empty result becomes -1, the mark the rows use for none; a lookup that answered 0 for an
    // unknown code would fail here.
    QCOMPARE(found.value_or(-1), usage);
    QCOMPARE(keyLabelFromEventCode(code), label);
}

void TestKeyCodes::tableIsConsistent()
{
    const auto table = keyCodeTable();
    QCOMPARE(table.size(), std::size_t(123));
    // Sets drop duplicates, so a name or usage entered twice leaves its set smaller than the
    // table.
    QSet<QString> names;
    QSet<int> usages;
    int labelled = 0;
    for (const KeyCode &k : table) {
        names.insert(QString::fromLatin1(k.name));
        usages.insert(k.usage);
        // A null label is allowed: 123 entries less 111 labelled ones leaves 12 without.
        if (k.label)
            ++labelled;
    }
    QCOMPARE(names.size(), 123);
    QCOMPARE(usages.size(), 123); // so a usage names one key
    QCOMPARE(labelled, 111);
    QCOMPARE(keyLabelFromUsage(4), QStringLiteral("A"));
    QCOMPARE(keyLabelFromUsage(0), QString());
}

void TestKeyCodes::modifierNames_data()
{
    // The low four bits are the left Ctrl, Shift, Alt and Win keys, the high four the right ones,
    // so 0x11 is both Ctrl keys.
    QTest::addColumn<int>("code1");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("none") << 0 << QStringList{};
    QTest::newRow("left and right ctrl once") << 0x11 << QStringList{"CTRL"};
    QTest::newRow("ctrl then win") << 9 << QStringList{"CTRL", "WIN"};
    QTest::newRow("ctrl shift") << 3 << QStringList{"CTRL", "SHIFT"};
    QTest::newRow("right alt") << 0x40 << QStringList{"ALT"};
    QTest::newRow("all") << 0xFF << QStringList{"CTRL", "WIN", "ALT", "SHIFT"};
    // Bit order would give SHIFT, ALT, WIN here; the names come in a fixed order instead.
    QTest::newRow("order fixed") << (0x20 | 0x04 | 0x80) << QStringList{"WIN", "ALT", "SHIFT"};
}

void TestKeyCodes::modifierNames()
{
    QFETCH(int, code1);
    QFETCH(QStringList, names);
    // The qualifier is needed because the plain name would find this test slot first.
    QCOMPARE(zt::modifierNames(code1), names);
}

QTEST_GUILESS_MAIN(TestKeyCodes)
#include "test_key_codes.moc"
