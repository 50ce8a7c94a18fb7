// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/storage_items.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>

namespace zt {

namespace {

// The compact JSON text of any value, a bare scalar too.
QString jsonText(const QJsonValue &value)
{
    const QByteArray inList = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(inList.mid(1, inList.size() - 2));
}

} // namespace

QString StorageRecovery::message() const
{
    if (kind == Kind::File)
        return QStringLiteral("the store file %1 could not be read (%2); it was kept as %3 and "
                              "the store started empty")
            .arg(QDir::toNativeSeparators(unreadable), reason, QDir::toNativeSeparators(keptAs));
    return QStringLiteral("the stored text under \"%1\" could not be read (%2); it was kept "
                          "under \"%3\"")
        .arg(unreadable, reason, keptAs);
}

std::optional<QString> StorageItems::value(const QString &key) const
{
    const auto it = m_items.constFind(key);
    if (it == m_items.constEnd() || !it->isString())
        return std::nullopt;
    return it->toString();
}

void StorageItems::setValue(const QString &key, const QString &text)
{
    m_items.insert(key, text);
    // A QJsonObject keeps the text it replaces in its buffer, so a store that changes one key
    // again and again would grow without end; a fresh copy holds the live members only.
    QJsonObject live;
    for (auto it = m_items.constBegin(); it != m_items.constEnd(); ++it)
        live.insert(it.key(), it.value());
    m_items = std::move(live);
}

void StorageItems::remove(const QString &key)
{
    m_items.remove(key);
}

QString StorageItems::keepAside(const QString &key, const QString &reason)
{
    const QJsonValue held = m_items.value(key);
    const QString text = held.isString() ? held.toString() : jsonText(held);
    QString target = key + QStringLiteral(".corrupt");
    for (int n = 2;; ++n) {
        // A member that holds no text is taken too: it is kept aside in turn, not overwritten.
        if (!m_items.contains(target) || value(target) == text)
            break;
        target = key + QStringLiteral(".corrupt") + QString::number(n);
    }
    m_items.insert(target, text);
    m_items.remove(key);
    m_keptAside.append({StorageRecovery::Kind::Key, key, target, reason});
    return target;
}

} // namespace zt
