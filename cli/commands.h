// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "zt_version.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

namespace zt::cli {

class Controller;

/// One subcommand: its name, argument synopsis and count, its help texts, and what runs it.
struct CommandInfo
{
    const char *name;
    const char *synopsis; ///< the arguments, as shown in the help
    int minArguments;
    int maxArguments; ///< -1: no upper limit
    const char *group;
    const char *summary;
    const char *details; ///< the subcommand's own help, after its usage line
    /// What is set up before the handler runs.
    enum class Needs
    {
        Nothing, ///< the store and the language only
        Devices, ///< the device link too, without opening a mouse
        Mouse,   ///< the mouse opened, --device and --profile applied
    };
    Needs needs;
    /// The handler: one of the two is set, for a subcommand that waits for the mouse or not.
    QCoro::Task<int> (Controller::*runAsync)();
    int (Controller::*run)();
};

/// Every subcommand, in the order the help lists them.
const QList<CommandInfo> &commands();
/// The subcommand of this name, or nullptr.
const CommandInfo *findCommand(const QString &name);
/// The subcommand whose name is closest to a mistyped one, or nullptr when none is close.
const CommandInfo *closestCommand(const QString &name);

/// The language codes that `language` takes.
const QStringList &languageCodes();

/// The program's name in messages.
inline constexpr char PROGRAM[] = "zt460rxctl";
/// The tool's version: the version of the program it ships with.
inline constexpr char VERSION[] = ZT_PROGRAM_VERSION;

} // namespace zt::cli
