// SPDX-License-Identifier: GPL-3.0-or-later
#include "buttons/macro_encoder.h"

#include <cmath>

namespace zt {

namespace {

// The button bit of each web mouse button number 0..4.
constexpr int ButtonBits[5] = {1, 4, 2, 8, 16};
// Stands in for a delay action whose value is missing, zero or negative.
constexpr int DefaultDelayPause = 10;
// Usages 224 to 231 are the eight keyboard modifiers, Left Control to Right GUI, which are sent as
// one bit each instead of a usage.
constexpr int FirstModifierUsage = 224;

} // namespace

MacroEncoder::MacroEncoder(KeyCodeLookup keyCode) : m_keyCode(std::move(keyCode)) {}

// Walks the actions once. Key and button actions each add an event, while a delay only changes the
// last event added, so the order of the actions matters.
QList<MacroEvent> MacroEncoder::buildEvents(const Macro &macro) const
{
    QList<MacroEvent> events;
    for (const auto &a : macro.actions) {
        switch (a.type) {
        case MacroActionType::Key: {
            const auto usage = m_keyCode ? m_keyCode(a.keyCode) : std::nullopt;
            // A key without a usage still becomes an event, with code 0, so the pauses around it
            // keep their place.
            const int code = usage.value_or(0);
            MacroEvent e;
            e.press = a.press;
            if (code >= FirstModifierUsage) {
                e.kind = MacroEvent::Modifier;
                // Left Shift, usage 225, gives 1 << 1 = 2.
                e.code = 1 << (code - FirstModifierUsage);
            } else {
                e.kind = MacroEvent::Key;
                e.code = code;
            }
            events.append(e);
            break;
        }
        case MacroActionType::MouseButton: {
            const int button = a.buttonNumber();
            MacroEvent e;
            e.kind = MacroEvent::MouseButton;
            e.press = a.press;
            // A button that was never set (or is unknown) plays as the left button.
            e.code = button < 0 ? 1 : ButtonBits[button];
            events.append(e);
            break;
        }
        case MacroActionType::Delay:
            // A pause before the first event has nothing to follow, so it is dropped.
            if (!events.isEmpty()) {
                const double d = a.delay.value_or(0);
                // Delays in a row add up: 20 ms followed by a delay without a value leaves a pause
                // of 30.
                events.last().pause += d > 0 ? d : DefaultDelayPause;
            }
            break;
        }
    }
    return events;
}

QByteArray MacroEncoder::eventBytes(const MacroEvent &event, bool last)
{
    QByteArray b;
    appendEvent(b, event, last);
    return b;
}

void MacroEncoder::appendEvent(QByteArray &out, const MacroEvent &event, bool last)
{
    // Longer pauses do not fit the 16-bit field; holding them is closer than wrapping.
    int pause = static_cast<int>(std::min<double>(std::floor(event.pause), MaxPause));
    // A fraction below 1 ms was floored to 0 and lands here too, so 0.7 is also written as 2.
    if (pause <= 0)
        pause = 2;
    // The kind takes values 1 to 3 in the low bits, which leaves 0x40 free for press and 0x80 for
    // the macro's last event.
    int flags = event.kind;
    if (event.press)
        flags |= 0x40;
    if (last)
        flags |= 0x80;
    // The pause goes low byte first. A last event that presses key usage 4 with a pause of 300
    // (0x012C) becomes 2C 01 C2 04.
    const char bytes[4] = {static_cast<char>(pause & 0xFF), static_cast<char>((pause >> 8) & 0xFF),
                           static_cast<char>(flags), static_cast<char>(event.code & 0xFF)};
    out.append(bytes, 4);
}

std::optional<QByteArray> MacroEncoder::buildArea(const QList<Macro> &macros, QString *error,
                                                  qsizetype capacity) const
{
    if (macros.size() > Macro::MaxCount) {
        if (error)
            *error = QStringLiteral("The mouse holds at most %1 macros; this list has %2.")
                         .arg(Macro::MaxCount)
                         .arg(macros.size());
        return std::nullopt;
    }
    // Table entries past the end of the list stay 0.
    QByteArray table(OffsetTableSize, '\0');
    QByteArray events;
    events.reserve(4 * 64 * macros.size());
    for (qsizetype k = 0; k < macros.size(); ++k) {
        const QList<MacroEvent> list = buildEvents(macros.at(k));
        // Offsets count from the start of the area, not of the events. After a first macro of
        // three events, the second starts at HeaderSize + 12. A macro without events points at the
        // end marker right behind the table.
        const int offset =
            list.isEmpty() ? OffsetTableSize : HeaderSize + static_cast<int>(events.size());
        // Offsets past 16 bits cannot occur within one bank; the size check below refuses them.
        table[2 * k] = static_cast<char>(offset & 0xFF);
        table[2 * k + 1] = static_cast<char>((offset >> 8) & 0xFF);
        for (qsizetype i = 0; i < list.size(); ++i)
            appendEvent(events, list.at(i), i == list.size() - 1);
    }
    // The size is known only once every macro is encoded, so the check comes here, before anything
    // is handed out.
    const qsizetype size = HeaderSize + events.size();
    if (size > capacity) {
        if (error)
            *error = QStringLiteral("The macros need %1 bytes of macro memory, but the mouse has "
                                    "%2. Shorten or delete a macro.")
                         .arg(size)
                         .arg(capacity);
        return std::nullopt;
    }
    QByteArray area = table;
    // The marker has the layout of an event with only the last flag set. Its length is given
    // because the bytes include zeros, where a C string would end.
    area += QByteArray::fromRawData("\x00\x00\x80\x00", 4);
    area += events;
    return area;
}

} // namespace zt
