// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/ordered_json.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborStreamWriter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <algorithm>
#include <array>
#include <cmath>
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

// Integers above this lose digits as doubles, so only smaller integral doubles become integers.
constexpr double ExactIntegerLimit = 9007199254740992.0;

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
    return text.mid(1, text.size() - 2);
}

QCborValue scalarOf(const QJsonValue &v)
{
    const QCborValue c = QCborValue::fromJsonValue(v);
    if (c.isDouble()) {
        // "1.0" and "1" are one number in JSON; the written text of both is "1".
        const double d = c.toDouble();
        if (std::trunc(d) == d && std::abs(d) < ExactIntegerLimit)
            return QCborValue(qint64(d));
    }
    return c;
}

/// Walks a text that Qt has already parsed, to learn the order of every object's members, and
/// writes the value with its members in that order as CBOR, which reads back in linear time
/// (a QCborMap built by insertion looks for each key first, so that a wide object would take
/// time with the square of its members).
class OrderScanner
{
public:
    OrderScanner(const QByteArray &text, qsizetype pos, int maxDepth, int maxMembers)
        : m_text(text), m_pos(pos), m_maxDepth(maxDepth), m_maxMembers(maxMembers)
    {
    }

    /// False when the value nests too deeply or holds too many members (failure() says which).
    bool value(const QJsonValue &v, int depth, QCborStreamWriter &out)
    {
        skipSpace();
        const char c = peek();
        if (c == '{' || c == '[') {
            if (depth + 1 > m_maxDepth) {
                m_failure = QStringLiteral("nested deeper than %1 levels").arg(m_maxDepth);
                return false;
            }
            ++m_pos;
            return c == '{' ? object(v.toObject(), depth + 1, out)
                            : array(v.toArray(), depth + 1, out);
        }
        skipScalar();
        scalarOf(v).toCbor(out);
        return true;
    }

    QString failure() const { return m_failure; }

private:
    char peek() const { return m_pos < m_text.size() ? m_text.at(m_pos) : '\0'; }
    void skipSpace()
    {
        while (m_pos < m_text.size() &&
               std::string_view(" \t\r\n").find(peek()) != std::string_view::npos)
            ++m_pos;
    }
    /// Leaves the position after the closing quote; yields the text between the quotes.
    QByteArray skipString()
    {
        const qsizetype start = ++m_pos;
        while (m_pos < m_text.size() && peek() != '"')
            m_pos += peek() == '\\' ? 2 : 1;
        return m_text.mid(start, m_pos++ - start);
    }
    void skipScalar()
    {
        if (peek() == '"') {
            skipString();
            return;
        }
        while (m_pos < m_text.size() &&
               std::string_view(",]} \t\r\n").find(peek()) == std::string_view::npos)
            ++m_pos;
    }
    QString key()
    {
        const QByteArray raw = skipString();
        if (!raw.contains('\\'))
            return QString::fromUtf8(raw);
        const QByteArray quoted = "[\"" + raw + "\"]";
        return QJsonDocument::fromJson(quoted).array().at(0).toString();
    }
    /// After the punctuation between two entries: whether another entry follows.
    bool nextEntry(char close)
    {
        skipSpace();
        const char c = peek();
        ++m_pos;
        return c != close;
    }
    bool counted(qsizetype count)
    {
        if (count <= m_maxMembers)
            return true;
        m_failure =
            QStringLiteral("an object or a list holds more than %1 members").arg(m_maxMembers);
        return false;
    }
    bool object(const QJsonObject &o, int depth, QCborStreamWriter &out)
    {
        out.startMap();
        skipSpace();
        if (peek() == '}') {
            ++m_pos;
            return out.endMap();
        }
        // A name given twice keeps its first place and the value Qt kept (the last one).
        QSet<QString> seen;
        QByteArray discarded;
        QCborStreamWriter discard(&discarded);
        qsizetype count = 0;
        do {
            if (!counted(++count))
                return false;
            skipSpace();
            const QString name = key();
            skipSpace();
            ++m_pos; // the colon
            const bool first = !seen.contains(name);
            seen.insert(name);
            if (first)
                out.append(name);
            if (!value(o.value(name), depth, first ? out : discard))
                return false;
        } while (nextEntry('}'));
        return out.endMap();
    }
    bool array(const QJsonArray &a, int depth, QCborStreamWriter &out)
    {
        out.startArray();
        skipSpace();
        if (peek() == ']') {
            ++m_pos;
            return out.endArray();
        }
        qsizetype count = 0;
        do {
            if (!counted(count + 1) || !value(a.at(count), depth, out))
                return false;
            ++count;
        } while (nextEntry(']'));
        return out.endArray();
    }

    const QByteArray &m_text;
    qsizetype m_pos;
    int m_maxDepth;
    int m_maxMembers;
    QString m_failure;
};

class Writer
{
public:
    explicit Writer(bool indented) : m_indented(indented) {}

    void cbor(const QCborValue &v, int depth)
    {
        if (v.isMap()) {
            const QCborMap map = v.toMap();
            open('{');
            for (auto it = map.cbegin(); it != map.cend(); ++it) {
                entry(it == map.cbegin(), depth + 1);
                name(it.key().toString());
                cbor(it.value(), depth + 1);
            }
            close('}', map.isEmpty(), depth);
        } else if (v.isArray()) {
            const QCborArray list = v.toArray();
            open('[');
            for (qsizetype i = 0; i < list.size(); ++i) {
                entry(i == 0, depth + 1);
                cbor(list.at(i), depth + 1);
            }
            close(']', list.isEmpty(), depth);
        } else {
            json(v.toJsonValue(), depth);
        }
    }

    void json(const QJsonValue &v, int depth)
    {
        if (v.isObject()) {
            const QJsonObject o = v.toObject();
            QStringList keys = o.keys();
            std::stable_sort(keys.begin(), keys.end(),
                             [](const QString &a, const QString &b) { return rank(a) < rank(b); });
            open('{');
            for (qsizetype i = 0; i < keys.size(); ++i) {
                entry(i == 0, depth + 1);
                name(keys.at(i));
                json(o.value(keys.at(i)), depth + 1);
            }
            close('}', keys.isEmpty(), depth);
        } else if (v.isArray()) {
            const QJsonArray a = v.toArray();
            open('[');
            for (qsizetype i = 0; i < a.size(); ++i) {
                entry(i == 0, depth + 1);
                json(a.at(i), depth + 1);
            }
            close(']', a.isEmpty(), depth);
        } else if (v.isUndefined()) {
            m_out += "null";
        } else {
            m_out += scalar(v);
        }
    }

    QByteArray text() const { return m_out; }

private:
    void open(char bracket) { m_out += bracket; }
    void entry(bool first, int depth)
    {
        if (!first)
            m_out += ',';
        newline(depth);
    }
    void name(const QString &key)
    {
        m_out += scalar(key);
        m_out += m_indented ? ": " : ":";
    }
    void close(char bracket, bool empty, int depth)
    {
        if (!empty)
            newline(depth);
        m_out += bracket;
    }
    void newline(int depth)
    {
        if (!m_indented)
            return;
        m_out += '\n';
        m_out.append(2 * depth, ' ');
    }

    bool m_indented;
    QByteArray m_out;
};

} // namespace

std::optional<QCborValue> OrderedJson::read(const QByteArray &text, QString *error, int maxDepth,
                                            int maxMembers)
{
    const auto fail = [error](const QString &why) -> std::optional<QCborValue> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    // Editors may save a file with a byte order mark, which JSON does not know. Wrapping in
    // brackets lets Qt parse a bare scalar such as "null" or "0" as well.
    const qsizetype mark = text.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    const QByteArray wrapped = "[" + text.sliced(mark) + "]";
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(wrapped, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return fail(QStringLiteral("not valid JSON: %1 at byte %2")
                        .arg(parseError.errorString())
                        .arg(std::max(0, parseError.offset - 1) + mark));
    if (doc.array().size() != 1)
        return fail(QStringLiteral("not one JSON value"));
    OrderScanner scanner(wrapped, 1, maxDepth, maxMembers);
    QByteArray cbor;
    QCborStreamWriter out(&cbor);
    if (!scanner.value(doc.array().at(0), 0, out))
        return fail(scanner.failure());
    QCborParserError cborError{};
    QCborValue value = QCborValue::fromCbor(cbor, &cborError);
    if (cborError.error != QCborError::NoError)
        return fail(QStringLiteral("not readable: %1").arg(cborError.errorString()));
    return value;
}

QByteArray OrderedJson::write(const QCborValue &value, Format format)
{
    Writer writer(format == Format::Indented);
    writer.cbor(value, 0);
    return writer.text();
}

QByteArray OrderedJson::write(const QJsonValue &value, Format format)
{
    Writer writer(format == Format::Indented);
    writer.json(value, 0);
    return writer.text();
}

QString OrderedJson::shown(const QCborValue &value)
{
    constexpr qsizetype Longest = 40;
    const QString text = QString::fromUtf8(write(value));
    return text.size() <= Longest ? text : text.left(Longest) + QStringLiteral("...");
}

int OrderedJson::depth(const QJsonValue &value)
{
    int deepest = 0;
    if (value.isObject()) {
        for (const auto &member : value.toObject())
            deepest = std::max(deepest, depth(member));
        return deepest + 1;
    }
    if (value.isArray()) {
        for (const auto &item : value.toArray())
            deepest = std::max(deepest, depth(item));
        return deepest + 1;
    }
    return 0;
}

} // namespace zt
