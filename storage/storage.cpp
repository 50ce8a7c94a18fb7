#include "storage/storage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QLockFile>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QStandardPaths>

namespace zt {

Q_LOGGING_CATEGORY(lcStorage, "zt.storage")

namespace {

QString defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/storage.json");
}

} // namespace

Storage::Storage(QString filePath, QObject *parent, std::chrono::milliseconds lockTimeout)
    : QObject(parent), m_filePath(filePath.isEmpty() ? defaultFilePath() : std::move(filePath)),
      m_lockTimeout(lockTimeout)
{
    refresh();
}

std::optional<QString> Storage::getItem(const QString &key) const
{
    refresh();
    const auto it = m_items.constFind(key);
    if (it == m_items.constEnd() || !it->isString())
        return std::nullopt;
    return it->toString();
}

void Storage::setItem(const QString &key, const QString &value)
{
    update(key, value);
}

void Storage::removeItem(const QString &key)
{
    update(key, std::nullopt);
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
    QFile file(m_filePath);
    if (!file.exists()) {
        *items = {};
        return ReadResult::Missing;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return ReadResult::Failed;
    }
    const QByteArray data = file.readAll();
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(data, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        *error = parseError.errorString();
        return ReadResult::Corrupt;
    }
    if (!doc.isObject()) {
        *error = QStringLiteral("not a JSON object");
        return ReadResult::Corrupt;
    }
    *items = doc.object();
    return ReadResult::Ok;
}

// Reads the file again when another process (or object) has replaced it since the last look.
// Reading needs no lock: the file is only ever replaced whole.
void Storage::refresh() const
{
    const FileStamp stamp = currentStamp();
    if (stamp == m_stamp)
        return;
    QJsonObject items;
    QString error;
    switch (readFile(&items, &error)) {
    case ReadResult::Ok:
    case ReadResult::Missing:
        m_items = items;
        m_stamp = stamp;
        break;
    case ReadResult::Corrupt:
        // Moving the file aside must happen under the lock, so that a good file that a writer
        // puts in place meanwhile is never the one moved.
        m_items = loadLocked();
        break;
    case ReadResult::Failed:
        qCWarning(lcStorage).noquote() << "cannot read storage file" << m_filePath << ":" << error;
        m_stamp = stamp; // warn once per change of the file, not on every lookup
        break;
    }
}

QJsonObject Storage::loadLocked() const
{
    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    QLockFile lock(m_filePath + QStringLiteral(".lock"));
    if (!lock.tryLock(int(m_lockTimeout.count())))
        qCWarning(lcStorage).noquote() << "storage file" << m_filePath << "stays locked";
    QJsonObject items;
    QString error;
    const FileStamp stamp = currentStamp();
    const ReadResult result = readFile(&items, &error);
    if (result == ReadResult::Corrupt)
        moveAside(error);
    m_stamp = result == ReadResult::Corrupt ? currentStamp() : stamp;
    return items;
}

bool Storage::moveAside(const QString &reason) const
{
    QString target = m_filePath + QStringLiteral(".corrupt");
    for (int n = 1; QFile::exists(target); ++n)
        target = m_filePath + QStringLiteral(".corrupt-%1").arg(n);
    if (QFile::rename(m_filePath, target)) {
        qCWarning(lcStorage).noquote()
            << "storage file" << m_filePath << "cannot be parsed (" << reason << "); moved aside to"
            << target << "and starting empty";
        return true;
    }
    qCWarning(lcStorage).noquote() << "storage file" << m_filePath << "cannot be parsed (" << reason
                                   << ") and cannot be moved aside to" << target;
    return false;
}

void Storage::update(const QString &key, const std::optional<QString> &value)
{
    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    QLockFile lock(m_filePath + QStringLiteral(".lock"));
    // A lock that stays taken (a hung process) must not cost the user the change: the write
    // below still replaces the file atomically, it can only race with that other process.
    if (!lock.tryLock(int(m_lockTimeout.count())))
        qCWarning(lcStorage).noquote()
            << "storage file" << m_filePath << "stays locked; writing without the lock";

    QJsonObject items;
    QString error;
    bool writable = true;
    switch (readFile(&items, &error)) {
    case ReadResult::Ok:
    case ReadResult::Missing:
        break;
    case ReadResult::Corrupt:
        items = {};
        writable = moveAside(error);
        break;
    case ReadResult::Failed:
        // Writing now would replace data we could not read; keep the change in memory only.
        items = m_items;
        writable = false;
        break;
    }

    const QJsonValue before = items.value(key);
    if (value)
        items.insert(key, *value);
    else
        items.remove(key);
    const bool changed = before != items.value(key);

    if (!writable) {
        m_lastError = QStringLiteral("cannot read %1: %2").arg(m_filePath, error);
        qCWarning(lcStorage).noquote() << "change of" << key << "not written:" << m_lastError;
    } else if (changed) {
        QSaveFile file(m_filePath);
        if (file.open(QIODevice::WriteOnly) &&
            file.write(QJsonDocument(items).toJson(QJsonDocument::Indented)) >= 0 &&
            file.commit()) {
            m_lastError.clear();
        } else {
            m_lastError = QStringLiteral("cannot write %1: %2").arg(m_filePath, file.errorString());
            qCWarning(lcStorage).noquote() << m_lastError;
        }
    } else {
        m_lastError.clear();
    }
    m_items = items;
    m_stamp = currentStamp();
    lock.unlock();

    if (changed)
        emit itemChanged(key);
}

} // namespace zt
