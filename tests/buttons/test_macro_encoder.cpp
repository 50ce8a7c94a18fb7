// SPDX-License-Identifier: GPL-3.0-or-later
#include "buttons/macro_encoder.h"

#include <QTest>

using namespace zt;

namespace {

// Builds macros by hand, encodes them and compares the resulting area byte for byte with hex
// strings. The area starts with a 68-byte header: 32 two-byte offsets, low byte first and zero
// when unused, then a four-byte end marker. Events of four bytes follow: a pause in two bytes, low
// byte first, a kind byte and a value byte. In the kind byte 1 is a modifier, 2 a key and 3 a
// mouse button, with 0x40 added for a press and 0x80 for the last event of a macro. The encoder is
// shared by the cases, but each builds its own input.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// resize() cuts as well as fills, so input longer than size would lose its end.
QByteArray padded(QByteArray bytes, int size = 64)
{
    bytes.resize(size, '\0');
    return bytes;
}

MacroAction key(const char *code, bool press)
{
    return MacroAction::key(QString::fromLatin1(code), press);
}

// The factory takes a plain int, so the number is set afterwards; that way a row can also ask for
// an unset button.
MacroAction button(std::optional<int> number, bool press)
{
    MacroAction a = MacroAction::mouseButton(0, press);
    a.button = number;
    return a;
}

// Set afterwards for the same reason: rows need absent and fractional delays.
MacroAction delay(std::optional<double> ms)
{
    MacroAction a = MacroAction::pause(0, true);
    a.delay = ms;
    return a;
}

Macro macroOf(QList<MacroAction> actions)
{
    Macro m;
    m.name = QStringLiteral("m");
    m.actions = std::move(actions);
    return m;
}

// Cuts off the header so that rows list events only. "refused" is seven bytes long, and events
// come in fours, so a refusal cannot equal expected events.
QByteArray eventsOf(const MacroEncoder &encoder, const Macro &macro)
{
    const auto area = encoder.buildArea({macro});
    return area ? area->mid(MacroEncoder::HeaderSize) : QByteArray("refused");
}

} // namespace

class TestMacroEncoder : public QObject
{
    Q_OBJECT

    MacroEncoder m_encoder;

private slots:
    void keyWithDelayGivesTheDocumentedFrames()
    {
        const Macro m = macroOf({key("KeyA", true), delay(50), key("KeyA", false)});
        const auto area = m_encoder.buildArea({m});
        QVERIFY(area);
        QCOMPARE(area->size(), 76);
        // 0x44 is 68, where the first event starts. After the marker 00 00 80 00, the press holds
        // 50 ms as 32 00, kind 42 and usage 04. The release has the default pause of 2, and its
        // kind is 02 plus 80 for the last event.
        QCOMPARE(*area, padded(hex("44 00"), 64) + hex("00 00 80 00 32 00 42 04 02 00 82 04"));
    }

    void emptyMacroThenModifierAndButton()
    {
        const Macro empty = macroOf({});
        const Macro m = macroOf({key("ShiftLeft", true), button(0, true), delay(0),
                                 button(0, false), key("ShiftLeft", false)});
        const auto area = m_encoder.buildArea({empty, m});
        QVERIFY(area);
        // The empty macro points at 0x40, byte 64, where the end marker stands; the second starts
        // behind it at 0x44.
        QCOMPARE(area->left(4), hex("40 00 44 00"));
        QCOMPARE(area->mid(4, 60), QByteArray(60, '\0'));
        // ShiftLeft goes out as kind 1 with its modifier bit 02, not as a key with usage 225. The
        // delay of 0 becomes 0a on the button press before it.
        QCOMPARE(area->mid(64), hex("00 00 80 00 02 00 41 02 0a 00 43 01 02 00 03 01 02 00 81 02"));
    }

    void events_data()
    {
        QTest::addColumn<QList<MacroAction>>("actions");
        QTest::addColumn<QByteArray>("events");
        // An event carries the pause that follows it, and 2 stands in when no delay action comes
        // next.
        QTest::newRow("no delay between events: pause 2")
            << QList{key("KeyA", true), key("KeyB", true)} << hex("02 00 42 04 02 00 c2 05");
        // A delay of 0 is not the same as no delay: it gives 10, not 2.
        QTest::newRow("delay 0 gives 10") << QList{key("KeyA", true), delay(0), key("KeyB", false)}
                                          << hex("0a 00 42 04 02 00 82 05");
        QTest::newRow("absent delay gives 10")
            << QList{key("KeyA", true), delay(std::nullopt), key("KeyB", false)}
            << hex("0a 00 42 04 02 00 82 05");
        // 30 + 40 = 70, which is 0x46.
        QTest::newRow("delays add up")
            << QList{key("KeyA", true), delay(30), delay(40), key("KeyB", false)}
            << hex("46 00 42 04 02 00 82 05");
        // A pause is stored in the event before it, and here there is none to hold it.
        QTest::newRow("leading delay dropped")
            << QList{delay(500), key("KeyA", true)} << hex("02 00 c2 04");
        // 12.9 becomes 12, 0x0c. A delay at the end is kept, in the last event.
        QTest::newRow("fractions dropped")
            << QList{key("KeyA", true), delay(12.9)} << hex("0c 00 c2 04");
        QTest::newRow("right alt press, KeyB release last")
            << QList{key("AltRight", true), key("KeyB", false)} << hex("02 00 41 40 02 00 82 05");
        QTest::newRow("right GUI is bit 7") << QList{key("MetaRight", true)} << hex("02 00 c1 80");
        // The event is still sent, with code 0, so an unknown key does not shorten the macro.
        QTest::newRow("unknown key code is 0") << QList{key("Lang9", true)} << hex("02 00 c2 00");
        QTest::newRow("unset key code is 0") << QList{key("", false)} << hex("02 00 82 00");
        // Numbers follow the browser's order, where 1 is the middle button and 2 the right, but in
        // the mask right is 02 and middle 04. That is why 1 gives 04 and 2 gives 02.
        QTest::newRow("buttons by number")
            << QList{button(1, true), button(2, true), button(3, false), button(4, false)}
            << hex("02 00 43 04 02 00 43 02 02 00 03 08 02 00 83 10");
        QTest::newRow("unset or unknown button plays left")
            << QList{button(std::nullopt, true), button(7, false)}
            << hex("02 00 43 01 02 00 83 01");
        // Cut to 16 bits instead of held, 70000 would wrap round to 4464.
        QTest::newRow("long pause held at 65535")
            << QList{key("KeyA", true), delay(70000), key("KeyA", false)}
            << hex("ff ff 42 04 02 00 82 04");
    }
    void events()
    {
        QFETCH(QList<MacroAction>, actions);
        QFETCH(QByteArray, events);
        QCOMPARE(eventsOf(m_encoder, macroOf(actions)), events);
    }

    void macroWithoutEventsPointsAtTheEndMarker()
    {
        // A delay alone makes no event, so the area is the bare header and the macro is stored
        // like an empty one.
        const auto area = m_encoder.buildArea({macroOf({delay(30)})});
        QVERIFY(area);
        QCOMPARE(area->size(), 68);
        QCOMPARE(area->left(2), hex("40 00"));
        QCOMPARE(area->mid(2, 62), QByteArray(62, '\0'));
    }

    void areaOf11EventsIs112Bytes()
    {
        // 68 header bytes + 11 events = 112 bytes, two full chunks.
        QList<MacroAction> actions;
        for (int i = 0; i < 11; ++i)
            actions.append(key("KeyA", i % 2 == 0));
        const auto area = m_encoder.buildArea({macroOf(actions)});
        QVERIFY(area);
        QCOMPARE(area->size(), 112);
    }

    void refusesWhatDoesNotFit_data()
    {
        QTest::addColumn<int>("macros");
        QTest::addColumn<int>("eventsEach");
        QTest::addColumn<bool>("fits");
        // (2048 - 68) / 4 = 495 events fit exactly.
        QTest::newRow("exactly one bank") << 1 << 495 << true;
        // 68 + 496 * 4 = 2052 bytes, four past the 2048 of the row above.
        QTest::newRow("one event more") << 1 << 496 << false;
        QTest::newRow("32 empty macros") << 32 << 0 << true;
        // The 32 offsets fill the first 64 bytes; one more would land on the end marker.
        QTest::newRow("33 macros") << 33 << 0 << false;
    }
    void refusesWhatDoesNotFit()
    {
        QFETCH(int, macros);
        QFETCH(int, eventsEach);
        QFETCH(bool, fits);
        QList<MacroAction> actions;
        for (int i = 0; i < eventsEach; ++i)
            actions.append(key("KeyA", true));
        QString error;
        const auto area = m_encoder.buildArea(QList<Macro>(macros, macroOf(actions)), &error);
        QCOMPARE(area.has_value(), fits);
        // The error text has to come with a refusal and stay empty on success.
        QCOMPARE(error.isEmpty(), fits);
    }
};

QTEST_GUILESS_MAIN(TestMacroEncoder)
#include "test_macro_encoder.moc"
