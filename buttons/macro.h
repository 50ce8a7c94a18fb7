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
    /// Key actions: the keyboard event code. Mouse button actions: the button number 0..4,
    /// as decimal text when recorded and as a number when set in the editor. Empty text until
    /// set; absent (undefined) for a delay action.
    QJsonValue webCode;
    /// "keydown"/"keyup", "mousedown"/"mouseup"; for a delay the empty text or "time".
    QString action;
    /// Pause in milliseconds (delay actions only).
    std::optional<double> delay;

    /// A key action with a new id.
    static MacroAction key(const QString &code, bool press);
    /// A mouse button action with a new id, the button as decimal text as the recorder keeps it.
    static MacroAction mouseButton(int button, bool press);
    /// A delay action with a new id.
    static MacroAction pause(double ms, const QString &action = QString());
    /// A fresh random identifier (UUID version 4, without braces).
    static QString newId();

    /// Key actions: whether it is a press. Mouse button actions: likewise.
    bool isPress() const;
    /// The mouse button number, or -1 when it is not one of 0..4 (either form).
    int buttonNumber() const;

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
