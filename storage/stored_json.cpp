// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/stored_json.h"

#include "storage/ordered_json.h"
#include "storage/storage.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace zt {

namespace {

bool isNothing(const QJsonValue &v)
{
    return v.isNull() || v.isUndefined() || (v.isBool() && !v.toBool()) ||
           (v.isDouble() && v.toDouble() == 0) || (v.isString() && v.toString().isEmpty());
}

} // namespace

StoredJson::Parsed StoredJson::parse(const std::optional<QString> &text, const ShapeCheck &check)
{
    using State = Parsed::State;
    if (!text || text->trimmed().isEmpty())
        return {};
    // Wrapping in brackets lets Qt parse a bare scalar such as "null" or "0" as well.
    QJsonParseError error{};
    const QJsonDocument doc =
        QJsonDocument::fromJson(QByteArray("[") + text->toUtf8() + QByteArray("]"), &error);
    if (error.error != QJsonParseError::NoError || doc.array().size() != 1)
        return {State::Unreadable, {}, QStringLiteral("not valid JSON")};
    const QJsonValue value = doc.array().at(0);
    if (isNothing(value))
        return {};
    if (check && !check(value))
        return {State::Unreadable, {}, QStringLiteral("not a list of the expected records")};
    return {State::Value, value, {}};
}

QString StoredJson::text(const QJsonValue &value)
{
    return QString::fromUtf8(OrderedJson::write(value));
}

std::optional<QJsonValue> StoredJson::read(Storage *storage, const QString &key,
                                           const ShapeCheck &check)
{
    if (!storage)
        return std::nullopt;
    const Parsed parsed = parse(storage->getItem(key), check);
    if (parsed.state == Parsed::State::Unreadable) {
        storage->updateItems([&](StorageItems &items) {
            // Another program may have put a good text there since the look above.
            const Parsed onDisk = parse(items.value(key), check);
            if (onDisk.state != Parsed::State::Unreadable)
                return false;
            items.keepAside(key, onDisk.reason);
            return true;
        });
    }
    if (parsed.state != Parsed::State::Value)
        return std::nullopt;
    return parsed.value;
}

StorageUpdate StoredJson::update(Storage *storage, const QString &key, const ShapeCheck &check,
                                 const ValueChange &change)
{
    if (!storage) {
        change(std::nullopt);
        return {};
    }
    return storage->updateItems([&](StorageItems &items) {
        const Parsed onDisk = parse(items.value(key), check);
        const bool unreadable = onDisk.state == Parsed::State::Unreadable;
        const auto next =
            change(onDisk.state == Parsed::State::Value ? std::optional<QJsonValue>(onDisk.value)
                                                        : std::nullopt);
        if (!next)
            return false;
        if (unreadable)
            items.keepAside(key, onDisk.reason);
        items.setValue(key, text(*next));
        return true;
    });
}

} // namespace zt
