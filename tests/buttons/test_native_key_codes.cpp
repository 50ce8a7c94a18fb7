// SPDX-License-Identifier: GPL-3.0-or-later
#include "buttons/key_codes.h"
#include "buttons/native_key_codes.h"

#include <QSet>
#include <QTest>

using namespace zt;

// Each system's own number of a key, as its key events carry it, must give the key's code.
class TestNativeKeyCodes : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs a function once for each row of the one named after it with _data. knownKeys()
    // compares with numbers written out by hand, while everyKeyOnEverySystem() checks the table
    // against the lookups.
    void knownKeys_data();
    void knownKeys();
    void everyKeyOnEverySystem_data();
    void everyKeyOnEverySystem();
    void everyPlayableKeyIsCovered();
    void unknownNumbersGiveNoCode();
};

// The numbers are written out here instead of being read from the table, so a wrong table entry
// shows up. A Windows number carries 0xE0 in its high byte for an extended key: 0x48 is Numpad8
// and 0xE048 is ArrowUp.
void TestNativeKeyCodes::knownKeys_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("xkb");
    QTest::addColumn<int>("windows");
    QTest::addColumn<int>("mac"); // -1: the Mac has no such key

    QTest::newRow("KeyA") << "KeyA" << 38 << 0x1E << 0x00;
    QTest::newRow("KeyQ") << "KeyQ" << 24 << 0x10 << 0x0C;
    QTest::newRow("Digit1") << "Digit1" << 10 << 0x02 << 0x12;
    QTest::newRow("Escape") << "Escape" << 9 << 0x01 << 0x35;
    QTest::newRow("Enter") << "Enter" << 36 << 0x1C << 0x24;
    QTest::newRow("NumpadEnter is extended Enter") << "NumpadEnter" << 104 << 0xE01C << 0x4C;
    QTest::newRow("ShiftLeft") << "ShiftLeft" << 50 << 0x2A << 0x38;
    QTest::newRow("ShiftRight") << "ShiftRight" << 62 << 0x36 << 0x3C;
    QTest::newRow("ControlRight is extended") << "ControlRight" << 105 << 0xE01D << 0x3E;
    QTest::newRow("AltRight is extended") << "AltRight" << 108 << 0xE038 << 0x3D;
    QTest::newRow("MetaLeft") << "MetaLeft" << 133 << 0xE05B << 0x37;
    QTest::newRow("ArrowUp is extended Numpad8") << "ArrowUp" << 111 << 0xE048 << 0x7E;
    QTest::newRow("Numpad8") << "Numpad8" << 80 << 0x48 << 0x5B;
    QTest::newRow("NumLock is extended") << "NumLock" << 77 << 0xE045 << 0x47;
    QTest::newRow("Pause takes NumLock's code") << "Pause" << 127 << 0x45 << -1;
    QTest::newRow("Insert is the Mac's Help") << "Insert" << 118 << 0xE052 << 0x72;
    QTest::newRow("F11") << "F11" << 95 << 0x57 << 0x67;
    QTest::newRow("F13") << "F13" << 191 << 0x64 << 0x69;
    QTest::newRow("AudioVolumeUp") << "AudioVolumeUp" << 123 << 0xE030 << 0x48;
}

void TestNativeKeyCodes::knownKeys()
{
    QFETCH(QString, code);
    QFETCH(int, xkb);
    QFETCH(int, windows);
    QFETCH(int, mac);
    QCOMPARE(eventCodeFromXkbKeycode(xkb), code);
    // An XKB keycode is the evdev number plus 8, so KeyA's 38 is looked up as 30.
    QCOMPARE(eventCodeFromEvdev(xkb - 8), code);
    QCOMPARE(eventCodeFromWindowsScanCode(windows), code);
    if (mac >= 0)
        QCOMPARE(eventCodeFromMacKeyCode(mac), code);
}

void TestNativeKeyCodes::everyKeyOnEverySystem_data()
{
    QTest::addColumn<int>("system"); // 0 Linux, 1 Windows, 2 macOS
    QTest::newRow("Linux") << 0;
    QTest::newRow("Windows") << 1;
    QTest::newRow("macOS") << 2;
}

void TestNativeKeyCodes::everyKeyOnEverySystem()
{
    QFETCH(int, system);
    QSet<int> seen;
    for (const NativeKeyCode &k : nativeKeyCodeTable()) {
        // A negative number marks a key this system does not have; such a row is skipped, not
        // looked up.
        const int number = system == 0 ? k.evdev : system == 1 ? k.windows : k.mac;
        if (number < 0)
            continue;
        // Two keys with the same number could not both be found by it, so a repeat fails here
        // under the name of the later key.
        QVERIFY2(!seen.contains(number), k.code); // one key per number
        seen.insert(number);
        const QString code = system == 0   ? eventCodeFromEvdev(number)
                             : system == 1 ? eventCodeFromWindowsScanCode(number)
                                           : eventCodeFromMacKeyCode(number);
        // Closes the circle: the number taken from a row has to lead back to that row's code.
        QCOMPARE(code, QString::fromLatin1(k.code));
        QVERIFY2(keyCodeFromEventCode(code).has_value(), k.code); // the mouse can play it
    }
    // Keeps the loop from passing on an empty table or one whose rows were nearly all skipped.
    QVERIFY(seen.size() > 100);
}

void TestNativeKeyCodes::everyPlayableKeyIsCovered()
{
    QSet<QString> codes;
    for (const NativeKeyCode &k : nativeKeyCodeTable()) {
        QVERIFY2(k.evdev >= 0, k.code); // every key has a Linux number
        codes.insert(QString::fromLatin1(k.code));
    }
    // The loop above sees just the rows that exist, so a few keys are asked for by name to notice
    // a missing one.
    for (const char *code : {"KeyZ", "Digit0", "Space", "Backquote", "F24", "NumpadEqual", "IntlRo",
                             "IntlYen", "ContextMenu", "MetaRight", "AudioVolumeMute"})
        QVERIFY2(codes.contains(QString::fromLatin1(code)), code);
    // A set drops duplicates, so the sizes agree only when no code stands in the table twice.
    QCOMPARE(codes.size(), qsizetype(nativeKeyCodeTable().size()));
}

void TestNativeKeyCodes::unknownNumbersGiveNoCode()
{
    QVERIFY(eventCodeFromXkbKeycode(0).isEmpty());
    QVERIFY(eventCodeFromEvdev(0).isEmpty());
    // -8 is what XKB keycode 0 becomes once 8 is taken off, so the lookup has to cope with
    // negative numbers.
    QVERIFY(eventCodeFromEvdev(-8).isEmpty());
    QVERIFY(eventCodeFromWindowsScanCode(0).isEmpty());
    // An extended number with no key behind it must not fall back to the key of its low byte.
    QVERIFY(eventCodeFromWindowsScanCode(0xE0FF).isEmpty());
    QVERIFY(eventCodeFromMacKeyCode(0xFF).isEmpty());
}

QTEST_GUILESS_MAIN(TestNativeKeyCodes)
#include "test_native_key_codes.moc"
