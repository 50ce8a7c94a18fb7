// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace zt {

/// Kinds of macro action (the action's `type`).
enum class MacroActionType
{
    Key = 1,
    Delay = 2,
    MouseButton = 3
};

/// One step of a macro: a key or mouse button press or release, or a pause.
struct MacroAction
{
    QString id;
    MacroActionType type = MacroActionType::Key;
    /// Key and mouse button actions: a press, else a release.
    bool press = true;
    /// Key actions: the keyboard event code ("KeyA"); empty until set.
    QString keyCode;
    /// Mouse button actions: the button number (0 left, 1 middle, 2 right, 3 back, 4 forward);
    /// nothing until set.
    std::optional<int> button;
    /// Delay actions: the pause in milliseconds; nothing until set.
    std::optional<double> delay;

    /// How the stored form wrote what the members above say, so that a stored action is
    /// written back as it was read. Only toJson and fromJson look at it.
    struct StoredForm
    {
        /// The stored `webCode` of a mouse button action (decimal text as recorded, a number as
        /// set in the editor) and the button it named; written again while the button is that.
        QJsonValue buttonCode;
        std::optional<int> buttonCodeNames;
        /// The stored `action` text of a delay: empty as recorded, "time" as inserted.
        QString delayAction;

        friend bool operator==(const StoredForm &, const StoredForm &) = default;
    };
    StoredForm stored;

    /// A key action with a new id.
    static MacroAction key(const QString &code, bool press);
    /// A mouse button action with a new id, stored as the recorder stores it.
    static MacroAction mouseButton(int button, bool press);
    /// A delay action with a new id: recorded, or inserted in the editor.
    static MacroAction pause(double ms, bool inserted = false);
    /// A fresh random identifier (UUID version 4, without braces).
    static QString newId();

    /// The mouse button number, or -1 when it is unset or not one of 0..4.
    int buttonNumber() const;
    /// Whether a key or mouse button action still waits for its key or button.
    bool isUnset() const;

    /// The longest pause the mouse plays: its pause field has 16 bits (the recorder holds
    /// longer ones at this).
    static constexpr int MaxDelay = 65535;

    /// The stored form: id, type, webCode (not for a delay), action, delay (a delay only).
    QJsonObject toJson() const;
    /// Reads a stored or imported action and gives it a new id when it has none. Refuses (with
    /// the member named in `error`, as in "delay: ...") an unknown type, a key code the mouse
    /// does not know, a mouse button other than 0 to 4, a press or release of another kind, and
    /// a delay that is not a whole number of milliseconds from 0 to MaxDelay.
    static std::optional<MacroAction> fromJson(const QJsonValue &value, QString *error = nullptr);

    friend bool operator==(const MacroAction &, const MacroAction &) = default;
};

/// Loop modes of a macro, as code3 of every button action that plays it.
namespace MacroLoopMode {
inline constexpr int Unset = -1;
inline constexpr int Repeat = 0;
inline constexpr int WhileHolding = 2;
inline constexpr int UntilOtherKey = 3;
inline constexpr int UntilSameKey = 4;

struct Info
{
    int mode;
    const char *nameKey;
    const char *descriptionKey;
};

/// The modes in the order they are offered.
inline constexpr std::array<Info, 4> All{{
    {WhileHolding, "cycleWhileHolding", "cycleWhileHoldingTip"},
    {UntilSameKey, "loopSameKeysPressed", "loopSameKeysPressedTip"},
    {UntilOtherKey, "loopOtherKeysPressed", "loopOtherKeysPressedTip"},
    {Repeat, "cyclicRepetition", "onceMacro"},
}};

/// The modes offered, in order; mode 4 only when the firmware knows it (2.0.0 or later).
QList<Info> offered(bool hasMacroType4);
} // namespace MacroLoopMode

/// A named macro: its loop mode and its actions in play order.
struct Macro
{
    QString name;
    int type = MacroLoopMode::Repeat;
    QList<MacroAction> actions;
    /// Repeat count sent as code2 of the macro's button actions; absent counts as 1.
    std::optional<int> cycle;

    /// At most this many macros fit the mouse's offset table.
    static constexpr int MaxCount = 32;
    /// Names are at most this many UTF-16 units as entered.
    static constexpr int MaxNameLength = 20;
    /// More actions than this cannot fit the mouse's macro memory (2,048 bytes hold about 500
    /// events), so a record with more is refused as it is read.
    static constexpr int MaxActions = 1024;
    /// The largest repeat count: it travels as one byte (code2 of the button action).
    static constexpr int MaxCycle = 255;

    /// code2 of a button action that plays this macro.
    int repeatCount() const { return cycle.value_or(1); }

    /// The stored form: name, type, actions, and cycle when set.
    QJsonObject toJson() const;
    /// Reads a stored or imported macro; refuses (with the member named in `error`, as in
    /// "actions[3].delay: ...") a name or loop mode of the wrong type, a repeat count outside 0
    /// to MaxCycle, more than MaxActions actions, and any action MacroAction::fromJson refuses.
    static std::optional<Macro> fromJson(const QJsonValue &value, QString *error = nullptr);

    friend bool operator==(const Macro &, const Macro &) = default;
};

/// A macro list as a JSON array, and back; reading refuses the whole list on any fault.
QJsonArray macroListToJson(const QList<Macro> &list);
std::optional<QList<Macro>> macroListFromJson(const QJsonValue &value, QString *error = nullptr);

} // namespace zt
