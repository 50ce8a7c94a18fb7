#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QStringList>
#include <chrono>
#include <memory>

class QLocalSocket;

namespace zt {

/// Bounds of the hand-over between starts.
struct SingleInstanceLimits
{
    qint64 maxMessageBytes = 64 * 1024;             ///< larger hand-overs are dropped
    std::chrono::milliseconds messageTimeout{2000}; ///< a sender must finish within it
    std::chrono::milliseconds startWait{10000};     ///< how long a later start waits
    int maxPendingConnections = 16;
};

/// One instance per user and session. The holder of a lock file is the primary instance and
/// listens on a local socket; a later start hands its working directory and arguments over
/// to it and ends.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    enum class Role
    {
        Primary,    ///< this process holds the lock and listens for later starts
        HandedOver, ///< a running instance took the start over: end with exit code 0
        Unreached,  ///< the lock is held but its holder never answered: start without it
    };

    /// `runtimeDirectory` holds the lock and the socket; empty means the user's runtime folder.
    explicit SingleInstance(QString identifier, QString runtimeDirectory = {},
                            SingleInstanceLimits limits = {}, QObject *parent = nullptr);
    ~SingleInstance() override;

    /// Takes the lock, or hands `arguments` and `workingDirectory` to the running instance.
    Role start(const QString &workingDirectory, const QStringList &arguments);

    /// The local socket's name (a path in the runtime folder where the system allows it).
    QString serverName() const { return m_serverName; }
    QString lockFilePath() const { return m_lockPath; }
    bool isPrimary() const { return m_primary; }

    /// The bytes a later start sends: a 4-byte big-endian length and a JSON object.
    static QByteArray encodeMessage(const QString &workingDirectory, const QStringList &arguments,
                                    qint64 maxBytes);

signals:
    /// A later start handed itself over (its directory and arguments are for information only).
    void activated(const QString &workingDirectory, const QStringList &arguments);

private:
    bool becomePrimary();
    bool handOver(const QByteArray &message, std::chrono::milliseconds wait);
    void acceptConnections();
    void readMessage(QLocalSocket *socket);

    QString m_identifier;
    QString m_runtimeDirectory;
    SingleInstanceLimits m_limits;
    QString m_serverName;
    QString m_lockPath;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer m_server;
    bool m_primary = false;
    int m_openConnections = 0;
};

} // namespace zt
