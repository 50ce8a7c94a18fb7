#pragma once

#include <QJsonValue>
#include <QString>
#include <functional>
#include <optional>

namespace zt {

class Storage;

/// Reading and writing the JSON texts that the stores keep in Storage.
class StoredJson
{
public:
    /// Checks that a parsed value has the shape its reader needs.
    using ShapeCheck = std::function<bool(const QJsonValue &)>;

    /// The value stored under `key`. Nothing when the key is absent or holds null, false, 0 or
    /// the empty text. A text that is not JSON, or whose value fails `check`, also counts as
    /// nothing stored: it is moved to `key` + ".corrupt" (".corrupt2", ... when that is taken
    /// by another text) so that nothing is lost.
    static std::optional<QJsonValue> read(Storage *storage, const QString &key,
                                          const ShapeCheck &check = {});
    /// Stores `value` as compact JSON text with members in record order.
    static void write(Storage *storage, const QString &key, const QJsonValue &value);
};

} // namespace zt
