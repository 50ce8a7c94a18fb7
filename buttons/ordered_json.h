#pragma once

#include <QByteArray>
#include <QJsonValue>

namespace zt {

/// Writes JSON text with the members of every object in the order this program's records
/// give them (configuration, button record, settings record, macro, macro action, the
/// configuration file), where Qt's own writer would sort them by name. Members of no known
/// record follow the known ones in name order.
class OrderedJson
{
public:
    enum class Format
    {
        Compact,
        Indented
    };

    /// The text of `value`; `Indented` uses two spaces per level and no trailing line break.
    static QByteArray write(const QJsonValue &value, Format format = Format::Compact);
};

} // namespace zt
