// SPDX-License-Identifier: GPL-3.0-or-later
#include "focus/process_executable.h"

#include <QFile>
#include <QFileInfo>
#include <climits>
#include <unistd.h>

namespace zt {

namespace {

// The link's text as the kernel gives it: /proc's links are no paths to resolve further.
QString linkTarget(const QString &link)
{
    QByteArray target(PATH_MAX, Qt::Uninitialized);
    const ssize_t size =
        readlink(QFile::encodeName(link).constData(), target.data(), std::size_t(target.size()));
    if (size <= 0 || size >= target.size())
        return {};
    target.truncate(size);
    return QFile::decodeName(target);
}

} // namespace

ProcessExecutable processExecutable(qint64 pid)
{
    if (pid <= 0)
        return {};
    const QString process = QStringLiteral("/proc/%1/").arg(pid);
    ProcessExecutable out;
    // The link of another user's process is not readable; an executable replaced on disk since
    // it started reads "PATH (deleted)", and is still the program the rule names.
    out.path = linkTarget(process + QStringLiteral("exe"));
    if (const QLatin1String deleted(" (deleted)"); out.path.endsWith(deleted))
        out.path.chop(deleted.size());
    if (out.path.isEmpty()) {
        // The command line stays readable: its first item names the program.
        QFile commandLine(process + QStringLiteral("cmdline"));
        if (commandLine.open(QIODevice::ReadOnly)) {
            const QByteArray first = commandLine.read(4096).split('\0').value(0);
            const QString program = QFile::decodeName(first);
            if (program.startsWith(QLatin1Char('/')))
                out.path = program;
            out.name = QFileInfo(program).fileName();
        }
        return out;
    }
    out.name = QFileInfo(out.path).fileName();
    return out;
}

} // namespace zt
