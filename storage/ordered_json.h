// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QCborValue>
#include <QJsonValue>
#include <QString>
#include <optional>

namespace zt {

/// JSON text whose objects keep their members in order. Qt's own reader and writer sort the
/// members by name; a configuration file keeps the order it came with, and the records of this
/// program (configuration, button record, settings record, macro, macro action, the
/// configuration file) are written in their own order.
class OrderedJson
{
public:
    enum class Format
    {
        Compact,
        Indented
    };

    /// How deeply a record may nest: a configuration file is four levels deep, so this leaves
    /// room for members of other programs while every stored text stays far below the depth
    /// Qt's reader refuses (1,024), so that what is stored can always be read back.
    static constexpr int MaxDepth = 32;
    /// How many members an object, or items a list, may hold: far more than any record of this
    /// program holds (a macro that fills the macro area has fewer actions), so that a text of
    /// any width is read, and every record of it handled, in milliseconds or refused.
    static constexpr int MaxMembers = 1024;

    /// Parses `text` (one JSON value, after a byte order mark if any) into a value whose maps
    /// keep the text's member order; integral numbers become integers; linear in the text's
    /// length. Nothing, with a message in `error`, when the text is no JSON, nests deeper than
    /// `maxDepth` levels (every object or array is a level) or holds an object or list of more
    /// than `maxMembers` entries.
    static std::optional<QCborValue> read(const QByteArray &text, QString *error = nullptr,
                                          int maxDepth = MaxDepth, int maxMembers = MaxMembers);

    /// The text of `value`, maps in their own order; `Indented` uses two spaces per level and
    /// no trailing line break. Linear in the length of the text it writes.
    static QByteArray write(const QCborValue &value, Format format = Format::Compact);
    /// The text of `value`, with the members of every object in this program's record order;
    /// members of no known record follow the known ones in name order.
    static QByteArray write(const QJsonValue &value, Format format = Format::Compact);

    /// `value` as a message shows it: its compact text, cut to a few dozen characters.
    static QString shown(const QCborValue &value);

    /// The nesting depth of `value`: 0 for a scalar, 1 for a flat object or array.
    static int depth(const QJsonValue &value);
};

} // namespace zt
