// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace zt {

/// The executable of a running process, as Linux's /proc tells it.
struct ProcessExecutable
{
    /// The full path; empty when the process is gone or not ours to look at.
    QString path;
    /// The executable's file name; from the command line when the path is not readable.
    QString name;
};

/// What /proc says of process `pid`; empty for 0 or a process that is gone.
ProcessExecutable processExecutable(qint64 pid);

} // namespace zt
