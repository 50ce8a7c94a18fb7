// SPDX-License-Identifier: GPL-3.0-or-later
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

/// How the desktop follows one start: the X11 startup notification's id (DESKTOP_STARTUP_ID),
/// whose busy cursor lasts until the started program says it is there, and the Wayland
/// activation token (XDG_ACTIVATION_TOKEN), without which a compositor lets no window raise
/// itself. A later start hands both over, so that the running window uses them.
struct StartActivation
{
    QString startupId;
    QString activationToken;

    /// This process's own, read before the application takes them out of the environment.
    static StartActivation fromEnvironment();
    bool isEmpty() const { return startupId.isEmpty() && activationToken.isEmpty(); }
    friend bool operator==(const StartActivation &, const StartActivation &) = default;
};

/// One instance per user and session. The holder of a lock file is the primary instance and
/// listens on a local socket; a later start hands its working directory and arguments over
/// (and its start's activation) to it and ends. The lock and the socket live in a folder that only
/// the user can write (the user's runtime folder, or a folder of the user's own made in the
/// temporary folder), and a hand-over goes only to a socket whose other end is the same user, so
/// that another user of the computer can neither hold the lock nor receive a start.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    enum class Role
    {
        Primary,    ///< this process holds the lock and listens for later starts
        HandedOver, ///< a running instance took the start over: end with exit code 0
        Unreached,  ///< the lock is held but its holder never answered: start without it
        /// No folder of the user's own can hold the lock, or the socket's other end is another
        /// user: start without the lock (a warning says why).
        Unguarded,
    };

    /// `runtimeDirectory` holds the lock and the socket; empty means the user's runtime folder,
    /// or a folder of the user's own in the temporary folder when that is missing or unusable.
    explicit SingleInstance(QString identifier, QString runtimeDirectory = {},
                            SingleInstanceLimits limits = {}, QObject *parent = nullptr);
    ~SingleInstance() override;

    /// Takes the lock, or hands `arguments`, `workingDirectory` and `activation` to the running
    /// instance.
    Role start(const QString &workingDirectory, const QStringList &arguments,
               const StartActivation &activation = {});

    /// Why a folder may not hold the lock: it is missing, a link, another user's, or others
    /// may enter it. Empty when it may.
    static QString privateFolderRefusal(const QString &folder);

    /// The local socket's name (a path in the runtime folder where the system allows it).
    QString serverName() const { return m_serverName; }
    QString lockFilePath() const { return m_lockPath; }
    bool isPrimary() const { return m_primary; }

    /// The bytes a later start sends: a 4-byte big-endian length and a JSON object. The
    /// activation always fits: the arguments give way first.
    static QByteArray encodeMessage(const QString &workingDirectory, const QStringList &arguments,
                                    qint64 maxBytes, const StartActivation &activation = {});

signals:
    /// A later start handed itself over (its directory and arguments are for information only;
    /// its activation is for the window it brings forward).
    void activated(const QString &workingDirectory, const QStringList &arguments,
                   const zt::StartActivation &activation);

private:
    bool becomePrimary();
    enum class HandOver
    {
        Taken,
        NotTaken,
        Foreign, ///< the socket's other end is another user: nothing was sent
    };
    HandOver handOver(const QByteArray &message, std::chrono::milliseconds wait);
    void acceptConnections();
    void readMessage(QLocalSocket *socket);

    QString m_identifier;
    QString m_runtimeDirectory;
    SingleInstanceLimits m_limits;
    QString m_serverName;
    QString m_lockPath;
    /// Why no folder of the user's own holds the lock; empty when one does.
    QString m_unusable;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer m_server;
    bool m_primary = false;
    int m_openConnections = 0;
};

} // namespace zt

Q_DECLARE_METATYPE(zt::StartActivation)
