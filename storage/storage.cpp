// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/storage.h"

#include "storage/store_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QLockFile>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QStorageInfo>
#include <algorithm>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace zt {

Q_LOGGING_CATEGORY(lcStorage, "zt.storage")

namespace {

QString defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/storage.json");
}

QStringList changedKeys(const QJsonObject &before, const QJsonObject &after)
{
    QStringList keys;
    for (auto it = before.constBegin(); it != before.constEnd(); ++it)
        if (after.value(it.key()) != it.value())
            keys.append(it.key());
    for (auto it = after.constBegin(); it != after.constEnd(); ++it)
        if (!before.contains(it.key()))
            keys.append(it.key());
    return keys;
}

// After a replace, the folder's entry is what names the new file; without this a power cut
// soon after could bring back the old file or none. A kill needs no sync: the kernel keeps
// both writes. Windows offers no sync of a folder.
void syncFolder(const QString &folder)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0 || ::fsync(fd) != 0)
        qCDebug(lcStorage) << "folder" << folder << "not synced";
    if (fd >= 0)
        ::close(fd);
#else
    Q_UNUSED(folder);
#endif
}

QString jsonTypeName(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return QStringLiteral("true or false");
    case QJsonValue::Double:
        return QStringLiteral("number");
    case QJsonValue::Array:
        return QStringLiteral("array");
    case QJsonValue::Object:
        return QStringLiteral("object");
    default:
        return QStringLiteral("value");
    }
}

// The members that hold no text: the store holds only texts, so another program put these.
QStringList nonTextKeys(const QJsonObject &items)
{
    QStringList keys;
    for (auto it = items.constBegin(); it != items.constEnd(); ++it)
        if (!it->isString())
            keys.append(it.key());
    return keys;
}

} // namespace

Storage::Storage(QString filePath, QObject *parent, std::chrono::milliseconds lockTimeout,
                 DiskChanges diskChanges)
    : QObject(parent), m_filePath(filePath.isEmpty() ? defaultFilePath() : std::move(filePath)),
      m_lockTimeout(lockTimeout)
{
    // The folder is made now so that its watch sees the first file another program writes.
    StoreFile::makeFolder(QFileInfo(m_filePath).absolutePath());
    if (diskChanges == DiskChanges::Followed) {
        m_watcher = std::make_unique<QFileSystemWatcher>();
        connect(m_watcher.get(), &QFileSystemWatcher::fileChanged, this, [this] { refresh(); });
        connect(m_watcher.get(), &QFileSystemWatcher::directoryChanged, this,
                [this] { refresh(); });
    }
    // Opening the store is the first change of it: what cannot be read is repaired now.
    watch();
    load(false);
    m_loaded = true;
}

std::optional<QString> Storage::getItem(const QString &key) const
{
    refresh();
    const auto it = m_items.constFind(key);
    if (it == m_items.constEnd() || !it->isString())
        return std::nullopt;
    return it->toString();
}

StorageUpdate Storage::setItem(const QString &key, const QString &value)
{
    return update(key, [&value](const std::optional<QString> &) { return value; });
}

StorageUpdate Storage::removeItem(const QString &key)
{
    return updateItems([&key](StorageItems &items) {
        items.remove(key);
        return true;
    });
}

StorageUpdate Storage::update(const QString &key, const ValueChange &change)
{
    return updateItems([&](StorageItems &items) {
        const std::optional<QString> next = change(items.value(key));
        if (!next)
            return false;
        items.setValue(key, *next);
        return true;
    });
}

QStringList Storage::keys() const
{
    refresh();
    QStringList result;
    for (auto it = m_items.constBegin(); it != m_items.constEnd(); ++it) {
        if (it->isString())
            result.append(it.key());
    }
    result.sort();
    return result;
}

QString Storage::filePath() const
{
    return m_filePath;
}

QString Storage::lastError() const
{
    return m_lastError;
}

Storage::FileStamp Storage::currentStamp() const
{
    const QFileInfo info(m_filePath);
    if (!info.exists())
        return {};
    return {true, info.size(), info.lastModified()};
}

Storage::ReadResult Storage::readFile(QJsonObject *items, QString *error) const
{
    if (const QString refusal = StoreFile::folderRefusal(QFileInfo(m_filePath).absolutePath());
        !refusal.isEmpty()) {
        *error = refusal;
        return ReadResult::Failed;
    }
    StoreFile::Read read = StoreFile::read(m_filePath, MaxFileSize);
    switch (read.outcome) {
    case StoreFile::Read::Outcome::Missing:
        *items = {};
        return ReadResult::Missing;
    case StoreFile::Read::Outcome::TooLarge:
        *error = read.error;
        return ReadResult::TooLarge;
    case StoreFile::Read::Outcome::Refused:
    case StoreFile::Read::Outcome::Failed:
        *error = read.error;
        return ReadResult::Failed;
    case StoreFile::Read::Outcome::Ok:
        break;
    }
    // Editors may save the file with a byte order mark, which JSON does not know.
    if (read.data.startsWith("\xEF\xBB\xBF"))
        read.data.remove(0, 3);
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(read.data, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        *error = parseError.errorString();
        return ReadResult::Corrupt;
    }
    if (!doc.isObject()) {
        *error = QStringLiteral("not a JSON object");
        return ReadResult::Corrupt;
    }
    // Qt's parser drops a byte order mark that begins a member's name or text from the text it
    // gives, but keeps it in the object's own bytes; rebuilt from its texts, the object is what
    // a save of it reads back as.
    const QJsonObject parsed = doc.object();
    QJsonObject texts;
    for (auto it = parsed.begin(); it != parsed.end(); ++it)
        texts.insert(it.key(), it.value());
    *items = texts;
    return ReadResult::Ok;
}

// Reads the file again when another process (or object) has replaced it since the last look.
// Reading needs no lock: the file is only ever replaced whole. A read repairs nothing: a file
// that cannot be parsed reads as empty and members that hold no text are skipped, until the
// next change of the store (load) keeps them aside.
void Storage::refresh() const
{
    watch();
    const FileStamp stamp = currentStamp();
    if (stamp == m_stamp)
        return;
    QJsonObject items;
    QString error;
    const ReadResult result = readFile(&items, &error);
    switch (result) {
    case ReadResult::Ok:
        m_needsRepair = !nonTextKeys(items).isEmpty();
        adopt(items, stamp);
        return;
    case ReadResult::Missing:
        m_needsRepair = false;
        adopt(items, stamp);
        return;
    case ReadResult::Corrupt:
    case ReadResult::TooLarge:
        m_needsRepair = true;
        adopt({}, stamp);
        break;
    case ReadResult::Failed:
        break;
    }
    if (m_readError != error)
        qCWarning(lcStorage).noquote() << error; // once per change of the file
    m_readError = error;
    m_stamp = stamp;
}

// Brings the items up to the file on disk and repairs what cannot be read: a file that cannot
// be parsed is moved aside, members that hold no text are kept aside. False when the file as
// it is cannot be read (m_readError says why). `locked`: the caller holds the store's lock.
bool Storage::load(bool locked)
{
    const FileStamp stamp = currentStamp();
    // Under the lock, before a change, the file is read whatever its stamp: two writers that
    // replace it within one tick of the file system's clock can leave the same size and time,
    // and a change applied to the older text would undo the other's.
    if (!locked && stamp == m_stamp && !m_needsRepair)
        return m_readError.isEmpty();
    QJsonObject items;
    QString error;
    const ReadResult result = readFile(&items, &error);
    const bool spoilt = result == ReadResult::Corrupt || result == ReadResult::TooLarge ||
                        (result == ReadResult::Ok && !nonTextKeys(items).isEmpty());
    if (spoilt && !locked) {
        // A repair must happen under the lock, so that a good file that a writer puts in
        // place meanwhile is never the one moved or rewritten.
        QLockFile lock(lockPath());
        if (!takeLock(lock)) {
            qCWarning(lcStorage).noquote() << "storage file" << m_filePath << "stays locked";
            return false;
        }
        return load(true);
    }
    m_needsRepair = false;
    switch (result) {
    case ReadResult::Ok:
        if (spoilt && keepNonTextAside(&items)) {
            adopt(items, currentStamp());
            return true;
        }
        [[fallthrough]];
    case ReadResult::Missing:
        adopt(items, stamp);
        return true;
    case ReadResult::Corrupt:
    case ReadResult::TooLarge:
        if (moveAside(error)) {
            adopt({}, currentStamp());
            return true;
        }
        error = QStringLiteral("the store file %1 cannot be read (%2) and cannot be moved aside")
                    .arg(QDir::toNativeSeparators(m_filePath), error);
        break;
    case ReadResult::Failed:
        break;
    }
    if (m_readError != error)
        qCWarning(lcStorage).noquote() << error; // once per change of the file
    m_readError = error;
    m_stamp = stamp;
    return false;
}

// The store holds only texts; a member that holds none was put there by another program. It
// is kept aside as its JSON text, so that the program reads on and nothing is lost. When the
// file cannot be written, the members stay as they are.
bool Storage::keepNonTextAside(QJsonObject *items)
{
    StorageItems repaired(*items);
    for (const QString &key : nonTextKeys(*items))
        repaired.keepAside(
            key,
            QStringLiteral("it holds a JSON %1, not a text").arg(jsonTypeName(items->value(key))));
    QString error;
    if (!writeFile(repaired.object(), &error)) {
        qCWarning(lcStorage).noquote() << "members that hold no text stay in place:" << error;
        return false;
    }
    *items = repaired.object();
    for (const StorageRecovery &recovery : repaired.keptAside())
        noteRecovery(recovery);
    return true;
}

void Storage::adopt(const QJsonObject &items, const FileStamp &stamp) const
{
    if (m_loaded) {
        const QStringList keys = changedKeys(m_items, items);
        if (!keys.isEmpty()) {
            for (const QString &key : keys)
                m_changedOnDisk.insert(key);
            announceLater();
        }
    }
    m_items = items;
    m_stamp = stamp;
    m_readError.clear();
}

bool Storage::moveAside(const QString &reason)
{
    QString target = m_filePath + QStringLiteral(".corrupt");
    for (int n = 1; QFile::exists(target); ++n)
        target = m_filePath + QStringLiteral(".corrupt-%1").arg(n);
    if (QFile::rename(m_filePath, target)) {
        syncFolder(QFileInfo(m_filePath).absolutePath());
        qCWarning(lcStorage).noquote()
            << QStringLiteral("storage file %1 cannot be read (%2); moved aside to %3 and "
                              "starting empty")
                   .arg(m_filePath, reason, target);
        noteRecovery({StorageRecovery::Kind::File, m_filePath, target, reason});
        return true;
    }
    qCWarning(lcStorage).noquote()
        << QStringLiteral("storage file %1 cannot be read (%2) and cannot be moved aside to %3")
               .arg(m_filePath, reason, target);
    return false;
}

void Storage::noteRecovery(const StorageRecovery &recovery) const
{
    if (recovery.kind == StorageRecovery::Kind::Key)
        qCWarning(lcStorage).noquote() << recovery.message();
    m_recoveries.append(recovery);
    m_unannouncedRecoveries.append(recovery);
    announceLater();
}

// Reads (getItem, keys) are const and may run inside a caller's change of the store, so what
// they find out is announced from the event loop, never from within the call.
void Storage::announceLater() const
{
    if (m_announcing)
        return;
    m_announcing = true;
    auto *self = const_cast<Storage *>(this);
    QMetaObject::invokeMethod(
        self,
        [self] {
            self->m_announcing = false;
            QStringList keys(self->m_changedOnDisk.cbegin(), self->m_changedOnDisk.cend());
            keys.sort();
            self->m_changedOnDisk.clear();
            const QList<StorageRecovery> recovered =
                std::exchange(self->m_unannouncedRecoveries, QList<StorageRecovery>());
            if (!keys.isEmpty())
                emit self->itemsChangedOnDisk(keys);
            for (const StorageRecovery &recovery : recovered)
                emit self->recovered(recovery);
        },
        Qt::QueuedConnection);
}

// An atomic replace gives the file a new identity, which the watcher does not follow; the
// folder's watch sees the replace, and the file is watched again here.
void Storage::watch() const
{
    if (!m_watcher)
        return;
    // A path that cannot be read cannot be watched; trying again on every look would only
    // repeat the system's warning.
    const QString folder = QFileInfo(m_filePath).absolutePath();
    const QFileInfo folderInfo(folder);
    if (!m_watcher->directories().contains(folder) && folderInfo.isDir() && folderInfo.isReadable())
        m_watcher->addPath(folder);
    const QFileInfo file(m_filePath);
    if (!m_watcher->files().contains(m_filePath) && file.isFile() && !file.isSymLink() &&
        file.isReadable())
        m_watcher->addPath(m_filePath);
}

// A writer killed between the making of its new file and the rename over the store's file
// leaves that new file behind, under a name only it makes (StoreFile::isLeftover). Only the
// lock's holder writes one, so under the lock every such file is a dead writer's change that
// never took effect.
void Storage::removeLeftovers() const
{
    StoreFile::removeLeftovers(m_filePath);
}

QString Storage::lockPath() const
{
    return m_filePath + QStringLiteral(".lock");
}

bool Storage::takeLock(QLockFile &lock) const
{
    lock.setStaleLockTime(int(LockStaleTime.count()));
    return lock.tryLock(int(m_lockTimeout.count()));
}

// Why no lock file could be made in a folder that no other program holds a lock in.
QString Storage::lockFailure(const QString &folder)
{
    const QStorageInfo disk(folder);
    if (disk.isValid() && disk.isReadOnly())
        return QStringLiteral("the folder is on a disk that is read-only");
    if (!QFileInfo(folder).isWritable())
        return QStringLiteral("the folder cannot be written");
    if (disk.isValid() && disk.bytesAvailable() == 0)
        return QStringLiteral("the disk is full");
    return QStringLiteral("the lock file cannot be made in the folder");
}

StorageUpdate Storage::failed(const QString &error)
{
    m_lastError = error;
    qCWarning(lcStorage).noquote() << "change not stored:" << error;
    return {StorageUpdate::Outcome::Failed, error};
}

StorageUpdate Storage::updateItems(const ItemsChange &change)
{
    const QString shown = QDir::toNativeSeparators(m_filePath);
    const QString folder = QFileInfo(m_filePath).absolutePath();
    StoreFile::makeFolder(folder);
    if (const QString refusal = StoreFile::folderRefusal(folder); !refusal.isEmpty())
        return failed(refusal);
    QLockFile lock(lockPath());
    if (!takeLock(lock)) {
        if (lock.error() == QLockFile::LockFailedError)
            return failed(QStringLiteral("%1 stays locked by another program").arg(shown));
        // Nothing can be written without the lock; a change that asks for nothing new needs no
        // write, so that reading a store in a read-only folder works.
        refresh();
        if (m_readError.isEmpty()) {
            StorageItems items(m_items);
            if (!change(items) || items.object() == m_items) {
                m_lastError.clear();
                return {};
            }
        }
        return failed(QStringLiteral("cannot lock %1: %2").arg(shown, lockFailure(folder)));
    }
    removeLeftovers();
    if (!load(true))
        return failed(m_readError);

    StorageItems items(m_items);
    if (!change(items) || items.object() == m_items) {
        m_lastError.clear();
        return {};
    }
    QString error;
    if (!writeFile(items.object(), &error))
        return failed(error);
    const QStringList changed = changedKeys(m_items, items.object());
    m_items = items.object();
    m_stamp = currentStamp();
    lock.unlock();

    m_lastError.clear();
    watch();
    for (const StorageRecovery &recovery : items.keptAside())
        noteRecovery(recovery);
    for (const QString &key : changed)
        emit itemChanged(key);
    return {StorageUpdate::Outcome::Written, {}};
}

bool Storage::writeFile(const QJsonObject &items, QString *error) const
{
    const QString shown = QDir::toNativeSeparators(m_filePath);
    const QByteArray data = QJsonDocument(items).toJson(QJsonDocument::Indented);
    if (data.size() > MaxFileSize) {
        *error = QStringLiteral("the change would make %1 larger than %2 MiB")
                     .arg(shown)
                     .arg(MaxFileSize / (1024 * 1024));
        return false;
    }
    // The new file's time goes past the one it replaces, so that its stamp differs even when
    // both writes fall within one tick of the file system's clock.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QDateTime time =
        m_stamp.exists && m_stamp.modified >= now ? m_stamp.modified.addMSecs(1) : now;
    if (!StoreFile::replace(m_filePath, data, time, error))
        return false;
    syncFolder(QFileInfo(m_filePath).absolutePath());
    return true;
}

} // namespace zt
