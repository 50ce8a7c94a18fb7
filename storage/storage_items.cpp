#include "storage/storage_items.h"

#include <QDir>

namespace zt {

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
}

void StorageItems::remove(const QString &key)
{
    m_items.remove(key);
}

QString StorageItems::keepAside(const QString &key, const QString &reason)
{
    const QString text = value(key).value_or(QString());
    QString target = key + QStringLiteral(".corrupt");
    for (int n = 2;; ++n) {
        const auto held = value(target);
        if (!held || *held == text)
            break;
        target = key + QStringLiteral(".corrupt") + QString::number(n);
    }
    m_items.insert(target, text);
    m_items.remove(key);
    m_keptAside.append({StorageRecovery::Kind::Key, key, target, reason});
    return target;
}

} // namespace zt
