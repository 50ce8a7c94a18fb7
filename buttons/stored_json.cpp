#include "buttons/stored_json.h"

#include "buttons/ordered_json.h"
#include "storage/storage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcStoredJson, "zt.state")

namespace zt {

namespace {

bool isNothing(const QJsonValue &v)
{
    return v.isNull() || v.isUndefined() || (v.isBool() && !v.toBool()) ||
           (v.isDouble() && v.toDouble() == 0) || (v.isString() && v.toString().isEmpty());
}

void keepCorrupt(Storage *storage, const QString &key, const QString &text)
{
    QString target = key + QStringLiteral(".corrupt");
    for (int n = 2;; ++n) {
        const auto held = storage->getItem(target);
        if (!held)
            break;
        if (*held == text) {
            storage->removeItem(key);
            return;
        }
        target = key + QStringLiteral(".corrupt") + QString::number(n);
    }
    qCWarning(lcStoredJson) << "unreadable stored text under" << key << "kept under" << target;
    storage->setItem(target, text);
    storage->removeItem(key);
}

} // namespace

std::optional<QJsonValue> StoredJson::read(Storage *storage, const QString &key,
                                           const ShapeCheck &check)
{
    if (!storage)
        return std::nullopt;
    const auto text = storage->getItem(key);
    if (!text || text->trimmed().isEmpty())
        return std::nullopt;
    // Wrapping in brackets lets Qt parse a bare scalar such as "null" or "0" as well.
    QJsonParseError error{};
    const QJsonDocument doc =
        QJsonDocument::fromJson(QByteArray("[") + text->toUtf8() + QByteArray("]"), &error);
    if (error.error != QJsonParseError::NoError || doc.array().size() != 1) {
        keepCorrupt(storage, key, *text);
        return std::nullopt;
    }
    const QJsonValue value = doc.array().at(0);
    if (isNothing(value))
        return std::nullopt;
    if (check && !check(value)) {
        keepCorrupt(storage, key, *text);
        return std::nullopt;
    }
    return value;
}

void StoredJson::write(Storage *storage, const QString &key, const QJsonValue &value)
{
    if (storage)
        storage->setItem(key, QString::fromUtf8(OrderedJson::write(value)));
}

} // namespace zt
