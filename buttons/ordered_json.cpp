/*
 * Writes a JSON value as text with object members in a fixed order, which QJsonObject cannot do
 * because it keeps its keys sorted by name. OrderedJson::write starts writeValue at depth 0; that
 * recurses through writeObject and writeArray and leaves strings, numbers, booleans and null to
 * Qt. All of them append to one buffer, and the depth passed down sets the indentation.
 */
#include "buttons/ordered_json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <array>
#include <string_view>

namespace zt {

namespace {

// One ranking serves every record: wherever two names occur in the same record, this list
// holds them in that record's order.
constexpr std::array<std::string_view, 39> MemberOrder{
    "id", "index", "keyValue", "deviceModel", "profileData", "name", "active", "mouseKeys",
    "defaultConfig", "keyName", "lang", "type", "webCode", "action", "delay", "code1", "code2",
    "code3", "actions", "cycle",
    // The settings record, in the order the settings record keeps its members.
    "light_mode", "report_rate", "dpi_index", "dpi_count", "dpi_flag", "dpi1_value", "dpi2_value",
    "dpi3_value", "dpi4_value", "dpi5_value", "dpi6_value", "scroll_flag", "lod_value",
    "sensor_flag", "key_respond", "sleep_light", "highspeed_mode", "wakeup_flag",
    "move_light_flag"};

// A smaller rank is written earlier: "id" is 0 and "name" is 5. Names not in the list share the
// rank 39 and so follow all known ones.
int rank(const QString &key)
{
    const QByteArray k = key.toUtf8();
    const std::string_view v(k.constData(), static_cast<size_t>(k.size()));
    const auto it = std::find(MemberOrder.begin(), MemberOrder.end(), v);
    return it == MemberOrder.end() ? static_cast<int>(MemberOrder.size())
                                   : static_cast<int>(it - MemberOrder.begin());
}

QByteArray scalar(const QJsonValue &v)
{
    // Qt writes strings and numbers exactly as JSON wants them; only the brackets go.
    const QByteArray text = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
    // Qt's document takes only an array or object at the top, hence the wrapping: 5 becomes [5],
    // and dropping the first and last byte leaves 5.
    return text.mid(1, text.size() - 2);
}

// Declared ahead because objects and arrays call it for their members and it calls them in turn.
void writeValue(QByteArray &out, const QJsonValue &v, bool indented, int depth);

void newline(QByteArray &out, bool indented, int depth)
{
    if (!indented)
        return;
    out += '\n';
    out += QByteArray(2 * depth, ' ');
}

void writeObject(QByteArray &out, const QJsonObject &o, bool indented, int depth)
{
    QStringList keys = o.keys();
    // The sort must be stable so that unknown names, equal in rank, keep the alphabetical order of
    // keys(): alpha, id, name, zeta becomes id, name, alpha, zeta.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const QString &a, const QString &b) { return rank(a) < rank(b); });
    out += '{';
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (i > 0)
            out += ',';
        newline(out, indented, depth + 1);
        // Keys go through scalar too, which adds the quotes and escapes.
        out += scalar(keys.at(i));
        out += indented ? ": " : ":";
        writeValue(out, o.value(keys.at(i)), indented, depth + 1);
    }
    // An empty object stays {} on one line, even when indented.
    if (!keys.isEmpty())
        newline(out, indented, depth);
    out += '}';
}

void writeArray(QByteArray &out, const QJsonArray &a, bool indented, int depth)
{
    out += '[';
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (i > 0)
            out += ',';
        newline(out, indented, depth + 1);
        writeValue(out, a.at(i), indented, depth + 1);
    }
    // The closing bracket returns to the depth of the opening one; an empty array stays [].
    if (!a.isEmpty())
        newline(out, indented, depth);
    out += ']';
}

void writeValue(QByteArray &out, const QJsonValue &v, bool indented, int depth)
{
    if (v.isObject())
        writeObject(out, v.toObject(), indented, depth);
    else if (v.isArray())
        writeArray(out, v.toArray(), indented, depth);
    else if (v.isUndefined())
        out += "null";
    else
        out += scalar(v);
}

} // namespace

QByteArray OrderedJson::write(const QJsonValue &value, Format format)
{
    QByteArray out;
    writeValue(out, value, format == Format::Indented, 0);
    return out;
}

} // namespace zt
