#include "buttons/macro.h"

#include <QUuid>
#include <limits>

namespace zt {

namespace {

/// A number of a stored or imported macro; one outside the range of int counts as none, so
/// that no later conversion to int is undefined.
std::optional<double> readNumber(const QJsonValue &v)
{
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

template <typename T> std::optional<T> failWith(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return std::nullopt;
}

} // namespace

MacroAction MacroAction::key(const QString &code, bool press)
{
    MacroAction a;
    a.id = newId();
    a.type = MacroActionType::Key;
    a.webCode = code;
    a.action = press ? QStringLiteral("keydown") : QStringLiteral("keyup");
    return a;
}

MacroAction MacroAction::mouseButton(int button, bool press)
{
    MacroAction a;
    a.id = newId();
    a.type = MacroActionType::MouseButton;
    a.webCode = QString::number(button);
    a.action = press ? QStringLiteral("mousedown") : QStringLiteral("mouseup");
    return a;
}

MacroAction MacroAction::pause(double ms, const QString &action)
{
    MacroAction a;
    a.id = newId();
    a.type = MacroActionType::Delay;
    a.action = action;
    a.delay = ms;
    return a;
}

QString MacroAction::newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

bool MacroAction::isPress() const
{
    return action == QLatin1String("keydown") || action == QLatin1String("mousedown");
}

int MacroAction::buttonNumber() const
{
    const auto n = readNumber(webCode);
    if (!n || *n != static_cast<double>(static_cast<int>(*n)))
        return -1;
    const int b = static_cast<int>(*n);
    return (b >= 0 && b <= 4) ? b : -1;
}

QJsonObject MacroAction::toJson() const
{
    QJsonObject o{{QStringLiteral("id"), id},
                  {QStringLiteral("type"), static_cast<int>(type)},
                  {QStringLiteral("action"), action}};
    if (type != MacroActionType::Delay)
        o.insert(QStringLiteral("webCode"),
                 webCode.isUndefined() ? QJsonValue(QString()) : webCode);
    if (delay)
        o.insert(QStringLiteral("delay"), *delay);
    return o;
}

std::optional<MacroAction> MacroAction::fromJson(const QJsonValue &value, QString *error)
{
    if (!value.isObject())
        return failWith<MacroAction>(error, QStringLiteral("macro action is not an object"));
    const QJsonObject o = value.toObject();
    const auto t = readNumber(o.value(QStringLiteral("type")));
    if (!t || (*t != 1 && *t != 2 && *t != 3))
        return failWith<MacroAction>(error, QStringLiteral("macro action has an unknown type"));
    MacroAction a;
    a.id = o.value(QStringLiteral("id")).toString();
    a.type = static_cast<MacroActionType>(static_cast<int>(*t));
    a.action = o.value(QStringLiteral("action")).toString();
    const QJsonValue code = o.value(QStringLiteral("webCode"));
    if (!code.isUndefined() && !code.isNull())
        a.webCode = code;
    else if (a.type != MacroActionType::Delay)
        a.webCode = QString();
    if (const auto d = readNumber(o.value(QStringLiteral("delay"))))
        a.delay = *d;
    return a;
}

QList<MacroLoopMode::Info> MacroLoopMode::offered(bool hasMacroType4)
{
    QList<Info> modes;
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
    if (cycle)
        o.insert(QStringLiteral("cycle"), *cycle);
    return o;
}

std::optional<Macro> Macro::fromJson(const QJsonValue &value, QString *error)
{
    if (!value.isObject())
        return failWith<Macro>(error, QStringLiteral("macro is not an object"));
    const QJsonObject o = value.toObject();
    Macro m;
    m.name = o.value(QStringLiteral("name")).toString();
    if (const auto t = readNumber(o.value(QStringLiteral("type"))))
        m.type = static_cast<int>(*t);
    const QJsonValue actions = o.value(QStringLiteral("actions"));
    if (!actions.isUndefined() && !actions.isNull() && !actions.isArray())
        return failWith<Macro>(error, QStringLiteral("macro actions are not a list"));
    for (const auto &v : actions.toArray()) {
        auto a = MacroAction::fromJson(v, error);
        if (!a)
            return std::nullopt;
        m.actions.append(*a);
    }
    if (const auto c = readNumber(o.value(QStringLiteral("cycle"))))
        m.cycle = static_cast<int>(*c);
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
    for (const auto &v : value.toArray()) {
        auto m = Macro::fromJson(v, error);
        if (!m)
            return std::nullopt;
        list.append(*m);
    }
    return list;
}

} // namespace zt
