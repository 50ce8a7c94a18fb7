// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "storage/storage_items.h"

#include <QDateTime>
#include <QFileSystemWatcher>
#include <QJsonObject>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QLockFile;

namespace zt {

/// Per-user key/value store of texts, kept in one JSON object file that the window and the
/// command-line tool share.
///
/// Every change is one read-change-write under a lock file, applied to the file as it is on
/// disk at that moment, so that two processes never undo each other's changes. The file is
/// read again only when its stamp (size and modification time) changed, and written only when
/// a change changes something. Each write replaces the file whole (a new file beside it, synced,
/// renamed over it), so that a process killed at any moment leaves the old file or the new one.
/// A file that cannot be parsed or is larger than MaxFileSize is moved aside, never deleted, and
/// a member that holds no text is kept aside under another key, both when the store opens and
/// at the next change (a read changes nothing on disk); both are reported (recoveries). Changes
/// made by another program are noticed (a file watcher, for a store that follows the disk) and
/// announced per key; every read sees them in any case. The file is read
/// and written only in a folder of the user that no one else can write to, and never through a
/// link or from a special file (StoreFile).
class Storage : public QObject
{
    Q_OBJECT

public:
    /// The largest store file that is read; a larger one is refused, not read into memory.
    static constexpr qint64 MaxFileSize = 16 * 1024 * 1024;
    /// A lock whose holder was killed before it wrote its name into it is taken over once it is
    /// this old. A live holder keeps its lock whatever its age: the file system lock that it
    /// holds on the lock file stops the take-over, and the lock of a holder that is gone is
    /// taken over at once.
    static constexpr std::chrono::milliseconds LockStaleTime{250};
    /// How long a change waits for the lock of another holder.
    static constexpr std::chrono::milliseconds LockTimeout{5000};

    /// Whether the store watches its file, to announce changes of others as they happen (a
    /// window), or sees them only when it reads (a command that ends soon: a watch costs a
    /// system descriptor whose closing at exit can take longer than the whole command).
    enum class DiskChanges
    {
        Followed,
        SeenOnRead
    };

    /// What a change makes of the text on disk under its key (nothing: the key is absent):
    /// the new text, or nothing to leave it as it is.
    using ValueChange = std::function<std::optional<QString>(const std::optional<QString> &)>;
    /// A change of several keys at once; yields false to leave the file as it is.
    using ItemsChange = std::function<bool(StorageItems &)>;

    /// Opens the store in filePath, or in storage.json of the per-user data folder when empty.
    explicit Storage(QString filePath = {}, QObject *parent = nullptr,
                     std::chrono::milliseconds lockTimeout = LockTimeout,
                     DiskChanges diskChanges = DiskChanges::Followed);

    /// Yields the text stored under key, or nothing when the key is absent (also while the file
    /// cannot be read: the next change moves it aside). Changes nothing on disk.
    std::optional<QString> getItem(const QString &key) const;
    /// Stores value under key; writes the file only when that changes it.
    StorageUpdate setItem(const QString &key, const QString &value);
    /// Removes key; an absent key changes nothing.
    StorageUpdate removeItem(const QString &key);
    /// One read-change-write of key under the lock: `change` gets the text on disk now.
    StorageUpdate update(const QString &key, const ValueChange &change);
    /// One read-change-write of several keys under the lock.
    StorageUpdate updateItems(const ItemsChange &change);
    /// Yields every key that holds a text, sorted.
    QStringList keys() const;
    /// Yields the path of the store's file.
    QString filePath() const;
    /// Yields the reason the last change failed, or an empty text after a kept one.
    QString lastError() const;
    /// Every unreadable text this object kept aside since it was made, in order.
    QList<StorageRecovery> recoveries() const { return m_recoveries; }

signals:
    /// Emitted after a change of this object changed what key holds.
    void itemChanged(const QString &key);
    /// Emitted (from the event loop) when the file on disk holds other texts under `keys` than
    /// this object knew: another program or object changed them.
    void itemsChangedOnDisk(const QStringList &keys);
    /// Emitted (from the event loop) after an unreadable text was kept aside.
    void recovered(const zt::StorageRecovery &recovery);

private:
    struct FileStamp
    {
        bool exists = false;
        qint64 size = -1;
        QDateTime modified;
        bool operator==(const FileStamp &) const = default;
    };

    enum class ReadResult
    {
        Ok,
        Missing,
        Corrupt,
        TooLarge,
        Failed
    };

    FileStamp currentStamp() const;
    ReadResult readFile(QJsonObject *items, QString *error) const;
    void refresh() const;
    bool load(bool locked);
    void adopt(const QJsonObject &items, const FileStamp &stamp) const;
    bool keepNonTextAside(QJsonObject *items);
    bool moveAside(const QString &reason);
    void noteRecovery(const StorageRecovery &recovery) const;
    void announceLater() const;
    void watch() const;
    void removeLeftovers() const;
    QString lockPath() const;
    /// Takes the store's lock within the lock time-out, taking over one left by a killed holder.
    bool takeLock(QLockFile &lock) const;
    static QString lockFailure(const QString &folder);
    StorageUpdate failed(const QString &error);
    bool writeFile(const QJsonObject &items, QString *error) const;

    QString m_filePath;
    std::chrono::milliseconds m_lockTimeout;
    QString m_lastError;
    mutable QJsonObject m_items;
    mutable FileStamp m_stamp;
    /// Why the file as it is now cannot be read (too large, unreadable); empty when it can.
    mutable QString m_readError;
    /// Whether the file as last read needs a repair (moved aside, members kept aside) at the
    /// next change: reads never make one.
    mutable bool m_needsRepair = false;
    mutable QList<StorageRecovery> m_recoveries;
    mutable QList<StorageRecovery> m_unannouncedRecoveries;
    mutable QSet<QString> m_changedOnDisk;
    mutable bool m_announcing = false;
    /// Set after the first read: differences found later are changes on disk.
    bool m_loaded = false;
    /// Only for a store that follows the disk.
    std::unique_ptr<QFileSystemWatcher> m_watcher;
};

} // namespace zt
