#include "buttons/button_action.h"

#include <QJsonArray>
#include <limits>

namespace zt {

namespace {

// Numbers arrive as JSON numbers or, from older files, as decimal text.
std::optional<int> readInt(const QJsonValue &v)
{
    if (v.isDouble()) {
        const double d = v.toDouble();
        // Checked before the conversion, which is undefined outside the range of int.
        if (!(d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max()))
            return std::nullopt;
        if (d != static_cast<double>(static_cast<int>(d)))
            return std::nullopt;
        return static_cast<int>(d);
    }
    if (v.isString()) {
        bool ok = false;
        const int i = v.toString().trimmed().toInt(&ok);
        if (ok)
            return i;
    }
    return std::nullopt;
}

bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

bool readField(const QJsonObject &o, const char *name, int min, int max, int fallback,
               bool required, int *out, QString *error)
{
    const QJsonValue v = o.value(QLatin1String(name));
    if (v.isUndefined() || v.isNull()) {
        if (required)
            return fail(error, QStringLiteral("button record lacks \"%1\"").arg(name));
        *out = fallback;
        return true;
    }
    const auto i = readInt(v);
    if (!i || *i < min || *i > max)
        return fail(error, QStringLiteral("button record has an invalid \"%1\"").arg(name));
    *out = *i;
    return true;
}

} // namespace

void ButtonActionRecord::setAction(const ButtonAction &a)
{
    type = a.type;
    code1 = a.code1;
    code2 = a.code2;
    code3 = a.code3;
}

QJsonObject ButtonActionRecord::toJson() const
{
    return QJsonObject{{QStringLiteral("index"), index},     {QStringLiteral("keyValue"), keyValue},
                       {QStringLiteral("keyName"), keyName}, {QStringLiteral("lang"), lang},
                       {QStringLiteral("type"), type},       {QStringLiteral("code1"), code1},
                       {QStringLiteral("code2"), code2},     {QStringLiteral("code3"), code3}};
}

std::optional<ButtonActionRecord> ButtonActionRecord::fromJson(const QJsonValue &value,
                                                               QString *error)
{
    if (!value.isObject()) {
        fail(error, QStringLiteral("button record is not an object"));
        return std::nullopt;
    }
    const QJsonObject o = value.toObject();
    ButtonActionRecord r;
    if (!readField(o, "index", 0, 9, 0, true, &r.index, error) ||
        !readField(o, "keyValue", 0, 9, r.index, false, &r.keyValue, error) ||
        !readField(o, "type", 0, 255, 0, true, &r.type, error) ||
        !readField(o, "code1", 0, 255, 0, false, &r.code1, error) ||
        !readField(o, "code2", 0, 255, 0, false, &r.code2, error) ||
        !readField(o, "code3", 0, 255, 0, false, &r.code3, error))
        return std::nullopt;
    r.keyName = o.value(QStringLiteral("keyName")).toString();
    r.lang = o.value(QStringLiteral("lang")).toString();
    return r;
}

QJsonArray buttonTableToJson(const ButtonTable &table)
{
    QJsonArray a;
    for (const auto &r : table)
        a.append(r.toJson());
    return a;
}

std::optional<ButtonTable> buttonTableFromJson(const QJsonValue &value, QString *error)
{
    if (!value.isArray()) {
        fail(error, QStringLiteral("button table is not a list"));
        return std::nullopt;
    }
    ButtonTable table;
    for (const auto &v : value.toArray()) {
        auto r = ButtonActionRecord::fromJson(v, error);
        if (!r)
            return std::nullopt;
        table.append(*r);
    }
    return table;
}

} // namespace zt
