// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace zt {

/// What the window programs' command line asks for. It is read before the application starts,
/// so that --help and --version print and end without a display and whether or not an instance
/// runs; Qt's own options (-platform, -style, ...) are left to Qt.
struct CommandLine
{
    bool help = false;
    bool version = false;
    /// Start in the notification area, without showing the window (as the session starts it).
    bool hidden = false;
    /// Log the zt.* categories' info and debug lines on the standard error stream.
    bool verbose = false;

    /// Reads the arguments after the program's name; unknown ones are kept for Qt.
    static CommandLine parse(const QStringList &arguments);
    /// The text of --help for the program named `program`, described by `summary`.
    static QString helpText(const QString &program, const QString &summary);
    /// The text of --version: the program's name and version.
    static QString versionText(const QString &program);
    /// Keeps the zt.* categories at warnings unless verbose; QT_LOGGING_RULES still wins.
    void applyLogging() const;
};

/// Prints `text` on the standard output stream and flushes it.
void printOut(const QString &text);

} // namespace zt
