// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "buttons/key_codes.h"
#include "buttons/macro.h"
#include "wire/mouse_wire.h"

#include <QByteArray>
#include <QList>
#include <functional>
#include <optional>

namespace zt {

/// One 4-byte event of the macro memory before it is written.
struct MacroEvent
{
    enum Kind
    {
        Modifier = 1,
        Key = 2,
        MouseButton = 3
    };

    /// Pause after the event in milliseconds, fractions kept until the event is written.
    double pause = 0;
    Kind kind = Key;
    bool press = false;
    /// Modifier bit, key usage (0 for none) or mouse button bit.
    int code = 0;

    friend bool operator==(const MacroEvent &, const MacroEvent &) = default;
};

/// Builds the macro area (offset table, end marker, events) that one write puts into the
/// mouse's macro memory (its frames are in protocol/macro_frames.h). Pure: no device traffic.
class MacroEncoder
{
public:
    /// The keyboard usage of a key event code, or nothing when the code has none.
    using KeyCodeLookup = std::function<std::optional<int>(const QString &)>;

    /// The macro area: an offset table of one 16-bit entry per macro, a 4-byte end marker,
    /// then the events.
    static constexpr int OffsetTableSize = 2 * Macro::MaxCount;
    static constexpr int HeaderSize = OffsetTableSize + 4;
    static constexpr int MaxPause = 65535;
    // The bank the area must fit, and the command that closes its write (values in the wire
    // header).
    static constexpr int BankSize = wire::MACRO_BANK_SIZE;
    static constexpr quint8 CloseCommand = wire::CMD_MACRO_END;

    /// An encoder that finds key usages with `keyCode` (the event-code map by default).
    explicit MacroEncoder(KeyCodeLookup keyCode = &keyCodeFromEventCode);

    /// The events of one macro: delay actions fold into the pause of the event before them.
    QList<MacroEvent> buildEvents(const Macro &macro) const;
    /// The 4 bytes of one event; the pause is held at 65,535 ms and 0 is written as 2.
    static QByteArray eventBytes(const MacroEvent &event, bool last);
    /// Appends the 4 bytes of one event to `out`.
    static void appendEvent(QByteArray &out, const MacroEvent &event, bool last);
    /// The macro area of the whole list, or nothing with a clear `error` when the list holds
    /// more than 32 macros or its area does not fit `capacity` bytes (one bank of the mouse).
    std::optional<QByteArray> buildArea(const QList<Macro> &macros, QString *error = nullptr,
                                        qsizetype capacity = BankSize) const;

private:
    KeyCodeLookup m_keyCode;
};

} // namespace zt
