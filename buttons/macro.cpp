// SPDX-License-Identifier: GPL-3.0-or-later
#include "buttons/macro.h"

#include "buttons/key_codes.h"
#include "storage/ordered_json.h"

#include <QUuid>
#include <cmath>
#include <limits>

namespace zt {

namespace {

/// A number of a stored or imported macro; one outside the range of int counts as none, so
/// that no later conversion to int is undefined.
std::optional<double> readNumber(const QJsonValue &v)
{
    // Numbers and decimal text are both accepted, so 12 and " 12 " read the same; other kinds of
    // value leave this empty.
    std::optional<double> d;
    if (v.isDouble()) {
        d = v.toDouble();
    } else if (v.isString()) {
        bool ok = false;
        const double parsed = v.toString().trimmed().toDouble(&ok);
        if (ok)
            d = parsed;
    }
    if (d && !(*d >= std::numeric_limits<int>::min() && *d <= std::numeric_limits<int>::max()))
        return std::nullopt;
    return d;
}

// `T` appears only in the return type, so callers must name it.
template <typename T> std::optional<T> failWith(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return std::nullopt;
}

// Renders a refused value for an error message; the conversion is needed because the value is
// passed on as CBOR.
QString shown(const QJsonValue &v)
{
    return OrderedJson::shown(QCborValue::fromJsonValue(v));
}

/// A whole number from `min` to `max`, as a number or as decimal text; nothing otherwise.
std::optional<int> wholeNumber(const QJsonValue &v, int min, int max)
{
    const auto n = readNumber(v);
    // readNumber has already limited the value to the range of int, so the final cast is defined.
    // 3.0 passes and 2.5 does not.
    if (!n || std::trunc(*n) != *n || *n < min || *n > max)
        return std::nullopt;
    return int(*n);
}

// The stored texts of a press and a release.
QString pressText(MacroActionType type, bool press)
{
    // toJson writes these texts and readPress compares against them, so changing one makes stored
    // macros unreadable.
    if (type == MacroActionType::Key)
        return press ? QStringLiteral("keydown") : QStringLiteral("keyup");
    return press ? QStringLiteral("mousedown") : QStringLiteral("mouseup");
}

// Returns the fault as text, and an empty string on success; readPress follows the same
// convention.
QString readDelay(const QJsonValue &delay, MacroAction *a)
{
    // An inserted pause may still be unset; the encoder plays it as 10 ms.
    if (delay.isUndefined() || delay.isNull())
        return {};
    // A refused value leaves the delay empty, which the next test detects. It looks at presence,
    // so 0 is accepted; 65535 passes and 65536 is refused.
    a->delay = wholeNumber(delay, 0, MacroAction::MaxDelay);
    if (!a->delay)
        return QStringLiteral("delay: %1 is not a whole number of milliseconds from 0 to %2")
            .arg(shown(delay))
            .arg(MacroAction::MaxDelay);
    return {};
}

/// Reads the key or button of a key or mouse button action and its press or release.
QString readPress(const QJsonValue &code, const QString &action, MacroAction *a)
{
    const bool key = a->type == MacroActionType::Key;
    // Empty text counts as unset because toJson writes just that for an action without a key or
    // button, which must be readable again.
    const bool unset =
        code.isUndefined() || code.isNull() || (code.isString() && code.toString().isEmpty());
    if (key && !unset) {
        // The lookup serves only as a check; the event code itself is kept, not its usage number.
        if (!code.isString() || !keyCodeFromEventCode(code.toString()))
            return QStringLiteral("webCode: %1 is no key code the mouse knows").arg(shown(code));
        a->keyCode = code.toString();
    }
    if (!key && !unset) {
        const auto n =
            (code.isString() || code.isDouble()) ? wholeNumber(code, 0, 4) : std::optional<int>();
        if (!n)
            return QStringLiteral("webCode: %1 is no mouse button (0 to 4)").arg(shown(code));
        a->button = n;
        // Keeps the value as it was written together with the button it meant, so that toJson can
        // tell later whether the button has changed.
        a->stored.buttonCode = code;
        a->stored.buttonCodeNames = n;
    }
    const QString press = pressText(a->type, true);
    const QString release = pressText(a->type, false);
    // The expected texts depend on the type, so "mousedown" is refused for a key action, and so is
    // an absent action, which arrives as empty text. The text is cut to 20 characters to keep the
    // message short, and passing the three arguments in one call stops a "%2" inside it from being
    // replaced.
    if (action != press && action != release)
        return QStringLiteral("action: \"%1\" is neither %2 nor %3")
            .arg(action.left(20), press, release);
    a->press = action == press;
    return {};
}

} // namespace

MacroAction MacroAction::key(const QString &code, bool press)
{
    MacroAction a;
    a.id = newId();
    a.type = MacroActionType::Key;
    a.keyCode = code;
    a.press = press;
    return a;
}

MacroAction MacroAction::mouseButton(int button, bool press)
{
    MacroAction a;
    a.id = newId();
    a.type = MacroActionType::MouseButton;
    a.button = button;
    a.press = press;
    // The recorder stores the button as decimal text.
    a.stored.buttonCode = QString::number(button);
    // Must equal `button`, or toJson would write a number in place of the text set above.
    a.stored.buttonCodeNames = button;
    return a;
}

MacroAction MacroAction::pause(double ms, bool inserted)
{
    MacroAction a;
    a.id = newId();
    a.type = MacroActionType::Delay;
    a.delay = ms;
    // This text is what tells an inserted pause from a recorded one.
    a.stored.delayAction = inserted ? QStringLiteral("time") : QString();
    return a;
}

QString MacroAction::newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

int MacroAction::buttonNumber() const
{
    // Covers a button number set out of range as well as an absent one: 7 gives -1.
    return button && *button >= 0 && *button <= 4 ? *button : -1;
}

bool MacroAction::isUnset() const
{
    switch (type) {
    case MacroActionType::Key:
        return keyCode.isEmpty();
    case MacroActionType::MouseButton:
        return !button;
    case MacroActionType::Delay:
        // A pause without a time does not count as unset, since it can still be played.
        break;
    }
    return false;
}

QJsonObject MacroAction::toJson() const
{
    QJsonObject o{{QStringLiteral("id"), id}, {QStringLiteral("type"), static_cast<int>(type)}};
    switch (type) {
    case MacroActionType::Key:
        o.insert(QStringLiteral("action"), pressText(type, press));
        o.insert(QStringLiteral("webCode"), keyCode);
        break;
    case MacroActionType::MouseButton: {
        o.insert(QStringLiteral("action"), pressText(type, press));
        // A button set in the editor is stored as a number; one read or recorded as it was.
        QJsonValue code = QString();
        // With "2" stored for button 2, the text "2" is written again; once the button becomes 3,
        // the number 3 is written. Without a button the code stays an empty string.
        if (button)
            code = stored.buttonCodeNames == button ? stored.buttonCode : QJsonValue(*button);
        o.insert(QStringLiteral("webCode"), code);
        break;
    }
    case MacroActionType::Delay:
        o.insert(QStringLiteral("action"), stored.delayAction);
        // An unset delay is left out, and readDelay takes its absence as unset again.
        if (delay)
            o.insert(QStringLiteral("delay"), *delay);
        break;
    }
    return o;
}

std::optional<MacroAction> MacroAction::fromJson(const QJsonValue &value, QString *error)
{
    if (!value.isObject())
        return failWith<MacroAction>(error, QStringLiteral("not an object"));
    const QJsonObject o = value.toObject();
    const QJsonValue typeValue = o.value(QStringLiteral("type"));
    const auto t = readNumber(typeValue);
    // The exact comparisons also refuse fractions such as 1.5, so the cast to the enum below can
    // only give a declared kind. The type is read first because it decides how the other members
    // are read.
    if (!t || (*t != 1 && *t != 2 && *t != 3))
        return failWith<MacroAction>(error, QStringLiteral("type: %1 is no action type (1 key, 2 "
                                                           "delay, 3 mouse button)")
                                                .arg(shown(typeValue)));
    MacroAction a;
    a.type = static_cast<MacroActionType>(static_cast<int>(*t));
    const QJsonValue id = o.value(QStringLiteral("id"));
    if (!id.isUndefined() && !id.isNull() && !id.isString())
        return failWith<MacroAction>(error, QStringLiteral("id: not a text"));
    // toString gives an empty text for an absent or null id, so those and "" all get a new one.
    // Reading the same record twice then yields different ids, and the two results compare
    // unequal.
    a.id = id.toString().isEmpty() ? newId() : id.toString();
    const QJsonValue action = o.value(QStringLiteral("action"));
    if (!action.isUndefined() && !action.isNull() && !action.isString())
        return failWith<MacroAction>(error, QStringLiteral("action: not a text"));
    QString fault;
    if (a.type == MacroActionType::Delay) {
        // The text of a delay is kept without a check, as it only has to be written back.
        a.stored.delayAction = action.toString();
        fault = readDelay(o.value(QStringLiteral("delay")), &a);
    } else {
        fault = readPress(o.value(QStringLiteral("webCode")), action.toString(), &a);
    }
    if (!fault.isEmpty())
        return failWith<MacroAction>(error, fault);
    return a;
}

QList<MacroLoopMode::Info> MacroLoopMode::offered(bool hasMacroType4)
{
    QList<Info> modes;
    // Filters without reordering: three modes when `hasMacroType4` is false, four when it is true.
    for (const auto &info : All)
        if (info.mode != UntilSameKey || hasMacroType4)
            modes.append(info);
    return modes;
}

QJsonObject Macro::toJson() const
{
    QJsonArray list;
    for (const auto &a : actions)
        list.append(a.toJson());
    QJsonObject o{{QStringLiteral("name"), name},
                  {QStringLiteral("type"), type},
                  {QStringLiteral("actions"), list}};
    // Left out when unset, so that an absent count stays distinct from a stored 1, though
    // repeatCount gives 1 for both.
    if (cycle)
        o.insert(QStringLiteral("cycle"), *cycle);
    return o;
}

std::optional<Macro> Macro::fromJson(const QJsonValue &value, QString *error)
{
    if (!value.isObject())
        return failWith<Macro>(error, QStringLiteral("not an object"));
    const QJsonObject o = value.toObject();
    Macro m;
    const QJsonValue name = o.value(QStringLiteral("name"));
    if (!name.isUndefined() && !name.isNull() && !name.isString())
        return failWith<Macro>(error, QStringLiteral("name: not a text"));
    m.name = name.toString();
    // JSON escapes can spell half of a surrogate pair, which would give a string that is not valid
    // UTF-16.
    if (!m.name.isValidUtf16())
        return failWith<Macro>(error, QStringLiteral("name: not valid Unicode"));
    const QJsonValue type = o.value(QStringLiteral("type"));
    // An absent or null type keeps the default, Repeat.
    if (!type.isUndefined() && !type.isNull()) {
        const auto t = wholeNumber(type, MacroLoopMode::Unset, 255);
        if (!t)
            return failWith<Macro>(
                error, QStringLiteral("type: %1 is no loop mode (0, 2, 3 or 4)").arg(shown(type)));
        m.type = *t;
    }
    const QJsonValue cycle = o.value(QStringLiteral("cycle"));
    if (!cycle.isUndefined() && !cycle.isNull()) {
        // 0 and 255 are accepted and 256 is refused; an absent or null count never gets here and
        // stays unset.
        m.cycle = wholeNumber(cycle, 0, MaxCycle);
        if (!m.cycle)
            return failWith<Macro>(error, QStringLiteral("cycle: %1 is not a repeat count from 0 "
                                                         "to %2")
                                              .arg(shown(cycle))
                                              .arg(MaxCycle));
    }
    const QJsonValue actions = o.value(QStringLiteral("actions"));
    if (!actions.isUndefined() && !actions.isNull() && !actions.isArray())
        return failWith<Macro>(error, QStringLiteral("actions: not a list"));
    // An absent or null list becomes an empty array, giving a macro without actions.
    const QJsonArray list = actions.toArray();
    // Tested before any action is read, so an oversized list costs no parsing; 1024 actions pass
    // and 1025 do not.
    if (list.size() > MaxActions)
        return failWith<Macro>(error, QStringLiteral("actions: %1 actions, but a macro holds at "
                                                     "most %2")
                                          .arg(list.size())
                                          .arg(MaxActions));
    for (qsizetype i = 0; i < list.size(); ++i) {
        QString why;
        auto a = MacroAction::fromJson(list.at(i), &why);
        // Joins the position to the inner message: "delay: ..." becomes "actions[3].delay: ...",
        // while "not an object" names no member and becomes "actions[3]: not an object". The inner
        // text is inserted last, so a "%1" in it is not replaced.
        if (!a)
            return failWith<Macro>(error, QStringLiteral("actions[%1]%2%3")
                                              .arg(i)
                                              .arg(why.startsWith(QLatin1String("not "))
                                                       ? QStringLiteral(": ")
                                                       : QStringLiteral("."))
                                              .arg(why));
        m.actions.append(*a);
    }
    return m;
}

QJsonArray macroListToJson(const QList<Macro> &list)
{
    QJsonArray a;
    for (const auto &m : list)
        a.append(m.toJson());
    return a;
}

std::optional<QList<Macro>> macroListFromJson(const QJsonValue &value, QString *error)
{
    if (!value.isArray())
        return failWith<QList<Macro>>(error, QStringLiteral("macro list is not a list"));
    QList<Macro> list;
    const QJsonArray array = value.toArray();
    for (qsizetype i = 0; i < array.size(); ++i) {
        QString why;
        auto m = Macro::fromJson(array.at(i), &why);
        // One bad macro discards those already read, so callers get a complete list or none.
        // Positions count from 0: a fault in the third macro reads "macro 2: actions[3].delay:
        // ...".
        if (!m)
            return failWith<QList<Macro>>(error, QStringLiteral("macro %1: %2").arg(i).arg(why));
        list.append(*m);
    }
    return list;
}

} // namespace zt
