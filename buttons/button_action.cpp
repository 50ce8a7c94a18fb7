// SPDX-License-Identifier: GPL-3.0-or-later
#include "buttons/button_action.h"

#include "storage/ordered_json.h"

#include <QJsonArray>
#include <algorithm>
#include <iterator>
#include <limits>

namespace zt {

namespace {

// Converts button records and whole tables to and from ordered CBOR maps, with the JSON forms
// passing through the same code. Reading is strict: a record stops at its first faulty member, and
// one faulty record rejects the table. Errors are built from the inside out: a field names itself,
// the table puts the position in front, and the caller can add the list's name. Members outside
// this list travel in `extra` and are written back after the known ones, so a new member must be
// added here, in the reader and in the writer together.
const char *const KnownMembers[] = {"index", "keyValue", "keyName", "lang",
                                    "type",  "code1",    "code2",   "code3"};

// Numbers arrive as JSON numbers or, from older files, as decimal text.
std::optional<int> readInt(const QCborValue &v)
{
    if (v.isInteger()) {
        // The value has 64 bits, so it is compared before it is narrowed: 4294967296 would
        // otherwise turn into 0 and pass as a valid byte.
        const qint64 i = v.toInteger();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
            return std::nullopt;
        return int(i);
    }
    if (v.isDouble()) {
        // The range test is negated as a whole so that NaN, for which both comparisons are false,
        // is refused too.
        const double d = v.toDouble();
        // Checked before the conversion, which is undefined outside the range of int.
        if (!(d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max()))
            return std::nullopt;
        // Refuses fractions by a round trip: 3.5 becomes 3, then 3.0, which differs; 16.0 comes
        // back equal and is taken as 16.
        if (d != static_cast<double>(static_cast<int>(d)))
            return std::nullopt;
        return static_cast<int>(d);
    }
    if (v.isString()) {
        // Base ten only: " 16 " gives 16, while "0x10" and "3.0" fail and yield nothing.
        bool ok = false;
        const int i = v.toString().trimmed().toInt(&ok);
        if (ok)
            return i;
    }
    return std::nullopt;
}

// Returns false in every case, so a reader can report and leave in one statement; a null `error`
// just drops the text.
bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

// Null counts as missing: it is an error for a required member and gives `fallback` otherwise. A
// value that is present but faulty never falls back, and `out` is then left untouched.
bool readField(const QCborMap &o, const char *name, int min, int max, int fallback, bool required,
               int *out, QString *error)
{
    const QCborValue v = o.value(QLatin1String(name));
    if (v.isUndefined() || v.isNull()) {
        if (required)
            return fail(error, QStringLiteral("%1: missing").arg(QLatin1String(name)));
        *out = fallback;
        return true;
    }
    const auto i = readInt(v);
    if (!i || *i < min || *i > max)
        return fail(error, QStringLiteral("%1: %2 is not a whole number from %3 to %4")
                               .arg(QLatin1String(name), OrderedJson::shown(v))
                               .arg(min)
                               .arg(max));
    *out = *i;
    return true;
}

// A missing or null text is read as an empty string; only a value of another kind is an error.
bool readText(const QCborMap &o, const char *name, QString *out, QString *error)
{
    const QCborValue v = o.value(QLatin1String(name));
    if (!v.isUndefined() && !v.isNull() && !v.isString())
        return fail(error, QStringLiteral("%1: not a text").arg(QLatin1String(name)));
    *out = v.toString();
    return true;
}

} // namespace

// The label is not adapted to the new action, so callers set `keyName` themselves, as
// withChangedButton and mergeTable do.
void ButtonActionRecord::setAction(const ButtonAction &a)
{
    type = a.type;
    code1 = a.code1;
    code2 = a.code2;
    code3 = a.code3;
}

QCborMap ButtonActionRecord::toOrdered() const
{
    QCborMap o;
    o.insert(QStringLiteral("index"), index);
    o.insert(QStringLiteral("keyValue"), keyValue);
    o.insert(QStringLiteral("keyName"), keyName);
    o.insert(QStringLiteral("lang"), lang);
    o.insert(QStringLiteral("type"), type);
    o.insert(QStringLiteral("code1"), code1);
    o.insert(QStringLiteral("code2"), code2);
    o.insert(QStringLiteral("code3"), code3);
    // Inserting an existing key replaces its value, so `extra` must hold none of the eight names
    // above; fromOrdered keeps them out.
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        o.insert(it.key(), it.value());
    return o;
}

std::optional<ButtonActionRecord> ButtonActionRecord::fromOrdered(const QCborValue &value,
                                                                  QString *error)
{
    if (!value.isMap()) {
        fail(error, QStringLiteral("not an object"));
        return std::nullopt;
    }
    const QCborMap o = value.toMap();
    ButtonActionRecord r;
    // The order matters: `index` is read first because it is the fallback of `keyValue`. An object
    // with only index 3 and type 32 gives keyValue 3, codes of 0 and empty texts.
    if (!readField(o, "index", 0, 9, 0, true, &r.index, error) ||
        !readField(o, "keyValue", 0, 9, r.index, false, &r.keyValue, error) ||
        !readField(o, "type", 0, 255, 0, true, &r.type, error) ||
        !readField(o, "code1", 0, 255, 0, false, &r.code1, error) ||
        !readField(o, "code2", 0, 255, 0, false, &r.code2, error) ||
        !readField(o, "code3", 0, 255, 0, false, &r.code3, error) ||
        !readText(o, "keyName", &r.keyName, error) || !readText(o, "lang", &r.lang, error))
        return std::nullopt;
    for (auto it = o.cbegin(); it != o.cend(); ++it) {
        // A key that is no text becomes an empty string here, matches no known name and is kept
        // under its own key.
        const QString key = it.key().toString();
        if (std::none_of(std::begin(KnownMembers), std::end(KnownMembers),
                         [&key](const char *known) { return key == QLatin1String(known); }))
            r.extra.insert(it.key(), it.value());
    }
    return r;
}

QCborArray buttonTableToOrdered(const ButtonTable &table)
{
    QCborArray a;
    for (const auto &r : table)
        a.append(r.toOrdered());
    return a;
}

QJsonArray buttonTableToJson(const ButtonTable &table)
{
    return buttonTableToOrdered(table).toJsonArray();
}

std::optional<ButtonTable> buttonTableFromOrdered(const QCborValue &value, QString *error)
{
    if (!value.isArray()) {
        // Starts with the colon because the caller is expected to put the list's name directly in
        // front.
        fail(error, QStringLiteral(": not a list"));
        return std::nullopt;
    }
    ButtonTable table;
    const QCborArray list = value.toArray();
    for (qsizetype i = 0; i < list.size(); ++i) {
        QString why;
        auto r = ButtonActionRecord::fromOrdered(list.at(i), &why);
        if (!r) {
            // Joins position and reason: "type: missing" in element 3 becomes "[3].type: missing",
            // while "not an object", which names no member, becomes "[3]: not an object".
            fail(error, QStringLiteral("[%1]%2%3")
                            .arg(i)
                            .arg(why.startsWith(QLatin1String("not ")) ? QStringLiteral(": ")
                                                                       : QStringLiteral("."))
                            .arg(why));
            return std::nullopt;
        }
        table.append(*r);
    }
    return table;
}

std::optional<ButtonTable> buttonTableFromJson(const QJsonValue &value, QString *error)
{
    return buttonTableFromOrdered(QCborValue::fromJsonValue(value), error);
}

} // namespace zt
