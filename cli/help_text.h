// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/commands.h"

#include <QString>

namespace zt::cli {

/// The help of the whole tool, laid out so that a man page generator reads its sections
/// (usage, subcommands, exit status, options, environment, files, examples).
QString toolHelp();
/// The help of one subcommand.
QString commandHelp(const CommandInfo &command);
/// The few lines shown when no subcommand is given: the synopsis, the most used subcommands
/// and where the whole help is.
QString shortUsage();
/// "zt460rxctl <version>".
QString versionText();

} // namespace zt::cli
