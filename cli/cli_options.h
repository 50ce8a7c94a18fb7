// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/messages.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace zt::cli {

/// Which simulated devices `--simulate` plugs in; None means the real hardware.
enum class SimulateMode
{
    None,
    Cable,
    Receiver,
    Both
};

/// Everything the command line says: the subcommand with its arguments and the options that
/// apply to every subcommand.
struct CliOptions
{
    QString command;
    QStringList arguments;

    QString device;
    SimulateMode simulate = SimulateMode::None;
    QStringList simOptions;
    QString traceFile;
    QString storageDir;
    /// The configuration that edits go to; none: the one in use.
    std::optional<int> profile;
    bool json = false;
    bool verbose = false;
    bool help = false;
    bool version = false;
    /// The shell whose completion script to print ("bash", "zsh", "fish"); a hidden subcommand
    /// that the build runs to make the installed scripts.
    QString completions;
};

/// The outcome of reading the command line: the options, and a usage error for the user when
/// it is wrong (the options then hold what was read before the error, such as --storage).
struct ParseResult
{
    CliOptions options;
    std::optional<Message> error;
};

/// Reads the arguments (without the program name). Options may stand before or after the
/// subcommand; "--" ends the options. Checks the subcommand's argument count, not its values.
ParseResult parseCommandLine(const QStringList &arguments);

/// The text of a mode as `--simulate=` takes it.
QString simulateModeName(SimulateMode mode);

/// The hidden subcommand that prints a shell's completion script.
inline constexpr char COMPLETIONS_COMMAND[] = "completions";

} // namespace zt::cli
