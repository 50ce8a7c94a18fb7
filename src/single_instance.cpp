#include "src/single_instance.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QtEndian>

Q_LOGGING_CATEGORY(lcShell, "zt.shell")

namespace zt {

namespace {

constexpr char ACK = '\x06';
constexpr qsizetype HEADER_BYTES = 4;
// Unix socket paths are limited to about 108 bytes.
constexpr qsizetype MAX_SOCKET_PATH = 100;

QString userRuntimeDirectory()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return dir;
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
        // Too long for a socket path: a short name of this runtime folder in the temp folder.
        m_serverName = QStringLiteral("zt460rx-") +
                       QString::fromLatin1(QCryptographicHash::hash(m_serverName.toUtf8(),
                                                                    QCryptographicHash::Sha256)
                                               .toHex()
                                               .left(16));
    }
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

SingleInstance::Role SingleInstance::start(const QString &workingDirectory,
                                           const QStringList &arguments)
{
    QDir().mkpath(m_runtimeDirectory);
    m_lock = std::make_unique<QLockFile>(m_lockPath);
    // Staleness is decided by the holder's process only: a long-running instance keeps its lock.
    m_lock->setStaleLockTime(std::chrono::milliseconds(0));

    const QByteArray message = encodeMessage(workingDirectory, arguments, m_limits.maxMessageBytes);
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
        if (handOver(message, left))
            return Role::HandedOver;
        QThread::msleep(20);
    }
    qCWarning(lcShell) << "another instance holds" << m_lockPath
                       << "but does not answer; starting without the instance lock";
    return Role::Unreached;
}

bool SingleInstance::handOver(const QByteArray &message, std::chrono::milliseconds wait)
{
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(200))
        return false;
    socket.write(message);
    QElapsedTimer elapsed;
    elapsed.start();
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(int(wait.count() - elapsed.elapsed())))
            return false;
    }
    // The primary answers once its event loop runs, which may be a while after its start.
    while (!socket.bytesAvailable()) {
        const qint64 left = wait.count() - elapsed.elapsed();
        if (left <= 0 || !socket.waitForReadyRead(int(left)))
            return false;
    }
    char answer = 0;
    return socket.getChar(&answer) && answer == ACK;
}

QByteArray SingleInstance::encodeMessage(const QString &workingDirectory,
                                         const QStringList &arguments, qint64 maxBytes)
{
    QStringList args = arguments;
    QByteArray body;
    // The arguments are for information only: drop the last ones until the message fits.
    for (;;) {
        QJsonObject object{{QStringLiteral("cwd"), workingDirectory},
                           {QStringLiteral("args"), QJsonArray::fromStringList(args)}};
        body = QJsonDocument(object).toJson(QJsonDocument::Compact);
        if (body.size() <= maxBytes || args.isEmpty())
            break;
        args.removeLast();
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

    socket->putChar(ACK);
    socket->flush();
    socket->disconnectFromServer();
    qCDebug(lcShell) << "activated by a later start";
    emit activated(cwd, args);
}

} // namespace zt
