// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/store_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zt {

Q_DECLARE_LOGGING_CATEGORY(lcStorage)

namespace {

const QString LeftoverInfix = QStringLiteral(".zt-");
const QString LeftoverSuffix = QStringLiteral(".partial");

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

#ifdef Q_OS_UNIX
QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

// Six letters or digits, as the leftover names carry.
QString randomPart()
{
    static constexpr char Alphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString part;
    for (int i = 0; i < 6; ++i)
        part +=
            QLatin1Char(Alphabet[QRandomGenerator::global()->bounded(int(sizeof Alphabet) - 1)]);
    return part;
}

// Whether `group` is the user's own: named as the user and with no other member, as systems
// that give each user a group of their own (and a umask of 002) make it.
bool isPrivateGroup(gid_t group)
{
    const passwd *user = ::getpwuid(::geteuid());
    const struct group *entry = ::getgrgid(group);
    if (!user || !entry || user->pw_gid != group || std::strcmp(entry->gr_name, user->pw_name) != 0)
        return false;
    for (char **member = entry->gr_mem; member && *member; ++member)
        if (std::strcmp(*member, user->pw_name) != 0)
            return false;
    return true;
}

bool writeAll(int fd, const QByteArray &data)
{
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        done += n;
    }
    return true;
}
#endif

} // namespace

QString StoreFile::reason(int error)
{
    if (error == ENOSPC
#ifdef EDQUOT
        || error == EDQUOT
#endif
    )
        return QStringLiteral("the disk is full");
    return QString::fromLocal8Bit(std::strerror(error));
}

StoreFile::Read StoreFile::read(const QString &path, qint64 cap)
{
    using Outcome = Read::Outcome;
#ifdef Q_OS_UNIX
    // Not following a link, and not waiting for a writer of a FIFO to appear.
    const int fd = ::open(encoded(path).constData(),
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT)
            return {};
        if (error == ELOOP)
            return {Outcome::Refused,
                    {},
                    QStringLiteral("%1 is a symbolic link; the store follows no link")
                        .arg(shown(path))};
        return {Outcome::Failed,
                {},
                QStringLiteral("cannot read %1: %2").arg(shown(path), reason(error))};
    }
    const auto done = [fd](Read read) {
        ::close(fd);
        return read;
    };
    struct stat info = {};
    if (::fstat(fd, &info) != 0)
        return done({Outcome::Failed,
                     {},
                     QStringLiteral("cannot read %1: %2").arg(shown(path), reason(errno))});
    if (S_ISDIR(info.st_mode))
        return done(
            {Outcome::Failed,
             {},
             QStringLiteral("cannot read %1: it is a folder, not a file").arg(shown(path))});
    if (!S_ISREG(info.st_mode))
        return done({Outcome::Refused,
                     {},
                     QStringLiteral("%1 is not a regular file; the store reads only one")
                         .arg(shown(path))});
    if (info.st_uid != ::geteuid())
        return done({Outcome::Refused,
                     {},
                     QStringLiteral("%1 belongs to another user; the store reads only its own")
                         .arg(shown(path))});
    if (info.st_size > cap)
        return done(
            {Outcome::TooLarge, {}, QStringLiteral("larger than %1 MiB").arg(cap / (1024 * 1024))});
    // At most one byte past the cap, once: a file that grew meanwhile is too large, whatever
    // keeps coming.
    QByteArray data(qsizetype(cap + 1), Qt::Uninitialized);
    qsizetype size = 0;
    while (size < data.size()) {
        const ssize_t n = ::read(fd, data.data() + size, size_t(data.size() - size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return done({Outcome::Failed,
                         {},
                         QStringLiteral("cannot read %1: %2").arg(shown(path), reason(errno))});
        if (n == 0)
            break;
        size += n;
    }
    if (size > cap)
        return done(
            {Outcome::TooLarge, {}, QStringLiteral("larger than %1 MiB").arg(cap / (1024 * 1024))});
    data.truncate(size);
    return done({Outcome::Ok, data, {}});
#else
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return {};
    if (info.isSymLink())
        return {Outcome::Refused,
                {},
                QStringLiteral("%1 is a link; the store follows no link").arg(shown(path))};
    if (info.isDir())
        return {Outcome::Failed,
                {},
                QStringLiteral("cannot read %1: it is a folder, not a file").arg(shown(path))};
    if (info.size() > cap)
        return {
            Outcome::TooLarge, {}, QStringLiteral("larger than %1 MiB").arg(cap / (1024 * 1024))};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {Outcome::Failed,
                {},
                QStringLiteral("cannot read %1: %2").arg(shown(path), file.errorString())};
    QByteArray data = file.read(cap + 1);
    if (data.size() > cap)
        return {
            Outcome::TooLarge, {}, QStringLiteral("larger than %1 MiB").arg(cap / (1024 * 1024))};
    return {Outcome::Ok, data, {}};
#endif
}

QString StoreFile::folderRefusal(const QString &folder)
{
#ifdef Q_OS_UNIX
    struct stat info = {};
    if (::stat(encoded(folder).constData(), &info) != 0)
        return {};
    if (info.st_uid != ::geteuid())
        return QStringLiteral("the folder %1 belongs to another user, who could replace the "
                              "store's files; the store is kept only in a folder of your own")
            .arg(shown(folder));
    if ((info.st_mode & S_IWOTH) || ((info.st_mode & S_IWGRP) && !isPrivateGroup(info.st_gid)))
        return QStringLiteral("others can write to the folder %1 and could replace the store's "
                              "files; allow only yourself (chmod go-w %1)")
            .arg(shown(folder));
#else
    Q_UNUSED(folder);
#endif
    return {};
}

bool StoreFile::makeFolder(const QString &folder)
{
    const QFileInfo info(folder);
    if (info.isDir())
        return true;
    if (!QDir().mkpath(info.absolutePath()))
        return false;
    return QDir().mkdir(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) ||
           QFileInfo(folder).isDir();
}

bool StoreFile::replace(const QString &path, const QByteArray &data, const QDateTime &modified,
                        QString *error)
{
#ifdef Q_OS_UNIX
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    QString partial;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 16; ++attempt) {
        partial = folder + QStringLiteral("/.") + info.fileName() + LeftoverInfix + randomPart() +
                  LeftoverSuffix;
        fd = ::open(encoded(partial).constData(),
                    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    const auto fail = [&](int errorNumber) {
        if (fd >= 0)
            ::close(fd);
        if (!partial.isEmpty())
            ::unlink(encoded(partial).constData());
        *error = QStringLiteral("cannot write %1: %2").arg(shown(path), reason(errorNumber));
        return false;
    };
    if (fd < 0) {
        partial.clear();
        return fail(errno);
    }
    if (!writeAll(fd, data))
        return fail(errno);
    const qint64 ms = modified.toMSecsSinceEpoch();
    const struct timespec times[2] = {{0, UTIME_OMIT},
                                      {time_t(ms / 1000), long(ms % 1000) * 1000000}};
    if (::futimens(fd, times) != 0)
        qCDebug(lcStorage) << "modification time not set on" << partial;
    // A full disk may show only here, on file systems that reserve space late.
    if (::fsync(fd) != 0)
        return fail(errno);
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0)
        return fail(errno);
    if (::rename(encoded(partial).constData(), encoded(path).constData()) != 0)
        return fail(errno);
    return true;
#else
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.flush()) {
        if (!file.setFileTime(modified, QFileDevice::FileModificationTime))
            qCDebug(lcStorage) << "modification time not set on" << path;
        if (file.commit())
            return true;
    }
    *error = QStringLiteral("cannot write %1: %2").arg(shown(path), file.errorString());
    return false;
#endif
}

bool StoreFile::isLeftover(const QString &fileName, const QString &storeName)
{
    const QString prefix = QLatin1Char('.') + storeName + LeftoverInfix;
    if (!fileName.startsWith(prefix) || !fileName.endsWith(LeftoverSuffix) ||
        fileName.size() != prefix.size() + 6 + LeftoverSuffix.size())
        return false;
    static const QRegularExpression part(QStringLiteral("^[A-Za-z0-9]{6}$"));
    return part.match(fileName.mid(prefix.size(), 6)).hasMatch();
}

void StoreFile::removeLeftovers(const QString &path)
{
    const QFileInfo info(path);
    const QDir folder = info.absoluteDir();
    const QStringList pattern{QLatin1Char('.') + info.fileName() + LeftoverInfix +
                              QStringLiteral("*") + LeftoverSuffix};
    for (const QString &name :
         folder.entryList(pattern, QDir::Files | QDir::Hidden | QDir::System)) {
        if (isLeftover(name, info.fileName()) && QFile::remove(folder.filePath(name)))
            qCDebug(lcStorage) << "removed" << name << "left by a writer that was stopped";
    }
}

} // namespace zt
