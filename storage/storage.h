#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>
#include <chrono>
#include <optional>

namespace zt {

/// Per-user key/value store of texts, kept in one JSON object file.
///
/// Every change is written at once and atomically. Before each write the file is read again
/// under a lock file and only the key being written is changed, so that two processes sharing
/// the store (the window and the command-line tool) never undo each other's writes. A file that
/// cannot be parsed is moved aside, never deleted, and the store starts empty.
class Storage : public QObject
{
    Q_OBJECT

public:
    /// Opens the store in filePath, or in storage.json of the per-user data folder when empty.
    explicit Storage(QString filePath = {}, QObject *parent = nullptr,
                     std::chrono::milliseconds lockTimeout = std::chrono::seconds(5));

    /// Yields the text stored under key, or nothing when the key is absent.
    std::optional<QString> getItem(const QString &key) const;
    /// Stores value under key and writes the file at once.
    void setItem(const QString &key, const QString &value);
    /// Removes key and writes the file at once; an absent key changes nothing.
    void removeItem(const QString &key);
    /// Yields every key that holds a text, sorted.
    QStringList keys() const;
    /// Yields the path of the store's file.
    QString filePath() const;
    /// Yields the reason the last write failed, or an empty text after a successful one.
    QString lastError() const;

signals:
    /// Emitted after a setItem or removeItem of this object changed what key holds.
    void itemChanged(const QString &key);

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
        Failed
    };

    FileStamp currentStamp() const;
    ReadResult readFile(QJsonObject *items, QString *error) const;
    QJsonObject loadLocked() const;
    void refresh() const;
    bool moveAside(const QString &reason) const;
    void update(const QString &key, const std::optional<QString> &value);

    QString m_filePath;
    std::chrono::milliseconds m_lockTimeout;
    QString m_lastError;
    mutable QJsonObject m_items;
    mutable FileStamp m_stamp;
};

} // namespace zt
