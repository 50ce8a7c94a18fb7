// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "storage/storage_items.h"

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

    /// What a stored text holds.
    struct Parsed
    {
        enum class State
        {
            Nothing,    ///< absent, or null, false, 0 or the empty text
            Value,      ///< a value of the shape asked for
            Unreadable, ///< not JSON, or a value of another shape: to be kept aside, not lost
        };
        State state = State::Nothing;
        QJsonValue value;
        /// Why an unreadable text cannot be read.
        QString reason;
    };

    /// Parses a stored text (a bare scalar such as "null" as well) and checks its shape.
    static Parsed parse(const std::optional<QString> &text, const ShapeCheck &check = {});
    /// The compact JSON text of `value`, members in record order.
    static QString text(const QJsonValue &value);

    /// The value stored under `key`, or nothing. An unreadable text counts as nothing stored
    /// and is kept aside (StorageItems::keepAside), which is the one case a read writes.
    static std::optional<QJsonValue> read(Storage *storage, const QString &key,
                                          const ShapeCheck &check);
    /// What a change makes of the value on disk (nothing when nothing readable is stored): the
    /// new value, or nothing to leave the store as it is.
    using ValueChange = std::function<std::optional<QJsonValue>(const std::optional<QJsonValue> &)>;
    /// One read-change-write of the value under `key`, applied to the file as it is on disk.
    /// An unreadable text there is kept aside in the same write. Without a storage nothing is
    /// stored and the change is applied to nothing.
    static StorageUpdate update(Storage *storage, const QString &key, const ShapeCheck &check,
                                const ValueChange &change);
};

} // namespace zt
