// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/single_instance.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QtEndian>
#include <cerrno>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

Q_LOGGING_CATEGORY(lcShell, "zt.shell")

namespace zt {

namespace {

constexpr char ACK = '\x06';
constexpr qsizetype HEADER_BYTES = 4;
// Unix socket paths are limited to about 108 bytes.
constexpr qsizetype MAX_SOCKET_PATH = 100;

#ifdef Q_OS_UNIX
/// The user at the other end of a connected local socket, or -1 when the system does not say.
qint64 peerUser(qintptr descriptor)
{
#if defined(SO_PEERCRED)
    struct ucred credentials = {};
    socklen_t size = sizeof credentials;
    if (::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return -1;
    return credentials.uid;
#else
    uid_t user = 0;
    gid_t group = 0;
    if (::getpeereid(int(descriptor), &user, &group) != 0)
        return -1;
    return user;
#endif
}
#endif

/// Whether the other end of `socket` is this user; Windows pipes are made for the user only.
bool peerIsUser(const QLocalSocket &socket)
{
#ifdef Q_OS_UNIX
    return peerUser(socket.socketDescriptor()) == qint64(::geteuid());
#else
    Q_UNUSED(socket);
    return true;
#endif
}

/// A folder of the user's own in the temporary folder, made for the user only; empty (and a
/// warning) when another user holds that name.
QString ownTemporaryFolder()
{
#ifdef Q_OS_UNIX
    const QString folder =
        QDir::tempPath() + QStringLiteral("/zt460rx-%1").arg(qulonglong(::geteuid()));
    const QByteArray path = QFile::encodeName(folder);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return {};
    struct stat info = {};
    // A folder of the user's own with a wider mode (made by an older version) is narrowed.
    if (::lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
        info.st_uid == ::geteuid() && (info.st_mode & 077) != 0)
        ::chmod(path.constData(), 0700);
    return folder;
#else
    return QDir::tempPath();
#endif
}

/// The user's runtime folder where it is usable, or a folder of the user's own.
QString userRuntimeDirectory()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!dir.isEmpty() && SingleInstance::privateFolderRefusal(dir).isEmpty())
        return dir;
    return ownTemporaryFolder();
}

QString sessionKey()
{
    // Windows pipes are global names: the user and the session go into the name itself.
    return qEnvironmentVariable("USERDOMAIN") + QLatin1Char('\\') +
           qEnvironmentVariable("USERNAME") + QLatin1Char('@') +
           qEnvironmentVariable("SESSIONNAME");
}

} // namespace

SingleInstance::SingleInstance(QString identifier, QString runtimeDirectory,
                               SingleInstanceLimits limits, QObject *parent)
    : QObject(parent), m_identifier(std::move(identifier)),
      m_runtimeDirectory(runtimeDirectory.isEmpty() ? userRuntimeDirectory()
                                                    : std::move(runtimeDirectory)),
      m_limits(limits)
{
    if (!QFileInfo::exists(m_runtimeDirectory)) {
        QDir().mkpath(QFileInfo(m_runtimeDirectory).absolutePath());
        QDir().mkdir(m_runtimeDirectory, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    m_lockPath = m_runtimeDirectory + QLatin1Char('/') + m_identifier + QStringLiteral(".lock");
#ifdef Q_OS_WIN
    m_serverName = m_identifier + QLatin1Char('-') +
                   QString::fromLatin1(
                       QCryptographicHash::hash(sessionKey().toUtf8(), QCryptographicHash::Sha256)
                           .toHex()
                           .left(16));
#else
    Q_UNUSED(sessionKey);
    m_serverName = m_runtimeDirectory + QLatin1Char('/') + m_identifier + QStringLiteral(".socket");
    if (m_serverName.toUtf8().size() > MAX_SOCKET_PATH) {
        // Too long for a socket path: a short name of this runtime folder in the user's own
        // temporary folder (a bare name would be a fixed path that any user can take first).
        m_serverName = ownTemporaryFolder() + QStringLiteral("/zt460rx-") +
                       QString::fromLatin1(QCryptographicHash::hash(m_serverName.toUtf8(),
                                                                    QCryptographicHash::Sha256)
                                               .toHex()
                                               .left(16));
    }
    m_unusable = privateFolderRefusal(m_runtimeDirectory);
    if (m_unusable.isEmpty())
        m_unusable = privateFolderRefusal(QFileInfo(m_serverName).absolutePath());
#endif
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    m_server.setMaxPendingConnections(m_limits.maxPendingConnections);
    connect(&m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
}

SingleInstance::~SingleInstance()
{
    // Stop listening before the lock goes, so that a new start never reaches a dying server.
    m_server.close();
    if (m_lock)
        m_lock->unlock();
}

bool SingleInstance::becomePrimary()
{
    if (!m_lock->tryLock(0))
        return false;
    m_primary = true;
    // We hold the lock, so a socket left here belongs to an instance that crashed.
    QLocalServer::removeServer(m_serverName);
    if (!m_server.listen(m_serverName)) {
        qCWarning(lcShell) << "cannot listen for later starts on" << m_serverName << ":"
                           << m_server.errorString();
    } else {
        qCDebug(lcShell) << "primary instance, listening on" << m_serverName;
    }
    return true;
}

QString SingleInstance::privateFolderRefusal(const QString &folder)
{
#ifdef Q_OS_UNIX
    const QString shown = QDir::toNativeSeparators(folder);
    struct stat info = {};
    if (folder.isEmpty() || ::lstat(QFile::encodeName(folder).constData(), &info) != 0)
        return QStringLiteral("the folder %1 is missing").arg(shown);
    if (!S_ISDIR(info.st_mode))
        return QStringLiteral("%1 is not a folder (a link is not followed)").arg(shown);
    if (info.st_uid != ::geteuid())
        return QStringLiteral("the folder %1 belongs to another user").arg(shown);
    if ((info.st_mode & 077) != 0)
        return QStringLiteral("other users may enter the folder %1").arg(shown);
#else
    Q_UNUSED(folder);
#endif
    return {};
}

StartActivation StartActivation::fromEnvironment()
{
    return {qEnvironmentVariable("DESKTOP_STARTUP_ID"),
            qEnvironmentVariable("XDG_ACTIVATION_TOKEN")};
}

SingleInstance::Role SingleInstance::start(const QString &workingDirectory,
                                           const QStringList &arguments,
                                           const StartActivation &activation)
{
    if (!m_unusable.isEmpty()) {
        qCWarning(lcShell).noquote()
            << QStringLiteral("no folder of your own can hold the instance lock (%1); starting "
                              "without it")
                   .arg(m_unusable);
        return Role::Unguarded;
    }
    m_lock = std::make_unique<QLockFile>(m_lockPath);
    // Staleness is decided by the holder's process only: a long-running instance keeps its lock.
    m_lock->setStaleLockTime(std::chrono::milliseconds(0));

    const QByteArray message =
        encodeMessage(workingDirectory, arguments, m_limits.maxMessageBytes, activation);
    QElapsedTimer elapsed;
    elapsed.start();
    // The primary may be between taking the lock and answering (starting) or between closing
    // its socket and releasing the lock (ending): keep trying both ways for a while.
    for (;;) {
        if (becomePrimary())
            return Role::Primary;
        const auto left = m_limits.startWait - std::chrono::milliseconds(elapsed.elapsed());
        if (left.count() <= 0)
            break;
        switch (handOver(message, left)) {
        case HandOver::Taken:
            return Role::HandedOver;
        case HandOver::Foreign:
            qCWarning(lcShell).noquote()
                << QStringLiteral("the instance socket %1 belongs to another user; nothing was "
                                  "handed over, starting without the instance lock")
                       .arg(QDir::toNativeSeparators(m_serverName));
            return Role::Unguarded;
        case HandOver::NotTaken:
            break;
        }
        QThread::msleep(20);
    }
    qCWarning(lcShell) << "another instance holds" << m_lockPath
                       << "but does not answer; starting without the instance lock";
    return Role::Unreached;
}

SingleInstance::HandOver SingleInstance::handOver(const QByteArray &message,
                                                  std::chrono::milliseconds wait)
{
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(200))
        return HandOver::NotTaken;
    // The working directory and arguments go to no one but this user.
    if (!peerIsUser(socket)) {
        socket.abort();
        return HandOver::Foreign;
    }
    socket.write(message);
    QElapsedTimer elapsed;
    elapsed.start();
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(int(wait.count() - elapsed.elapsed())))
            return HandOver::NotTaken;
    }
    // The primary answers once its event loop runs, which may be a while after its start.
    while (!socket.bytesAvailable()) {
        const qint64 left = wait.count() - elapsed.elapsed();
        if (left <= 0 || !socket.waitForReadyRead(int(left)))
            return HandOver::NotTaken;
    }
    char answer = 0;
    return socket.getChar(&answer) && answer == ACK ? HandOver::Taken : HandOver::NotTaken;
}

QByteArray SingleInstance::encodeMessage(const QString &workingDirectory,
                                         const QStringList &arguments, qint64 maxBytes,
                                         const StartActivation &activation)
{
    QStringList args = arguments;
    QString cwd = workingDirectory;
    QByteArray body;
    // The arguments are for information only: drop the last ones, then the folder, until the
    // message fits; the activation is what the running window needs.
    for (;;) {
        QJsonObject object{{QStringLiteral("cwd"), cwd},
                           {QStringLiteral("args"), QJsonArray::fromStringList(args)}};
        if (!activation.startupId.isEmpty())
            object.insert(QStringLiteral("startupId"), activation.startupId);
        if (!activation.activationToken.isEmpty())
            object.insert(QStringLiteral("activationToken"), activation.activationToken);
        body = QJsonDocument(object).toJson(QJsonDocument::Compact);
        if (body.size() <= maxBytes || (args.isEmpty() && cwd.isEmpty()))
            break;
        if (!args.isEmpty())
            args.removeLast();
        else
            cwd.clear();
    }
    if (body.size() > maxBytes)
        body = QByteArrayLiteral("{\"cwd\":\"\",\"args\":[]}");
    QByteArray message(HEADER_BYTES, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(body.size()), message.data());
    return message + body;
}

void SingleInstance::acceptConnections()
{
    while (QLocalSocket *socket = m_server.nextPendingConnection()) {
        if (!peerIsUser(*socket)) {
            qCWarning(lcShell) << "a hand-over from another user; dropped";
            socket->abort();
            socket->deleteLater();
            continue;
        }
        if (m_openConnections >= m_limits.maxPendingConnections) {
            qCWarning(lcShell) << "too many hand-overs at once; dropping one";
            socket->abort();
            socket->deleteLater();
            continue;
        }
        ++m_openConnections;
        connect(socket, &QObject::destroyed, this, [this] { --m_openConnections; });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readMessage(socket); });
        // A sender that does not finish in time is dropped.
        QTimer::singleShot(m_limits.messageTimeout, socket, [socket] {
            if (!socket->property("zt_done").toBool())
                qCWarning(lcShell) << "hand-over not finished in time; dropped";
            socket->abort();
            socket->deleteLater();
        });
        if (socket->bytesAvailable())
            readMessage(socket);
    }
}

void SingleInstance::readMessage(QLocalSocket *socket)
{
    if (socket->property("zt_done").toBool())
        return;
    if (socket->bytesAvailable() < HEADER_BYTES)
        return;
    const QByteArray header = socket->peek(HEADER_BYTES);
    const quint32 length = qFromBigEndian<quint32>(header.constData());
    if (length > quint64(m_limits.maxMessageBytes)) {
        qCWarning(lcShell) << "hand-over of" << length << "bytes refused";
        socket->abort();
        socket->deleteLater();
        return;
    }
    if (socket->bytesAvailable() < HEADER_BYTES + qint64(length))
        return;
    socket->read(HEADER_BYTES);
    const QByteArray body = socket->read(length);
    socket->setProperty("zt_done", true);

    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        qCWarning(lcShell) << "hand-over is not a JSON object; ignored";
        socket->abort();
        socket->deleteLater();
        return;
    }
    const QJsonObject object = doc.object();
    QStringList args;
    for (const QJsonValue &value : object.value(QStringLiteral("args")).toArray())
        args.append(value.toString());
    const QString cwd = object.value(QStringLiteral("cwd")).toString();
    const StartActivation activation{object.value(QStringLiteral("startupId")).toString(),
                                     object.value(QStringLiteral("activationToken")).toString()};

    socket->putChar(ACK);
    socket->flush();
    socket->disconnectFromServer();
    qCDebug(lcShell) << "activated by a later start";
    emit activated(cwd, args, activation);
}

} // namespace zt
