// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace zt::cli {

/// Which option it is, for the parser to act on.
enum class OptionId
{
    Device,
    Simulate,
    Sim,
    Trace,
    Storage,
    Profile,
    Json,
    Verbose,
    Help,
    Version
};

/// How an option takes its value.
enum class OptionValue
{
    None,      ///< a flag; "--flag=x" is refused
    Required,  ///< "--name VALUE" or "--name=VALUE"
    AfterEqual ///< optional, and only as "--name=VALUE": the next word stays a word of its own
};

/// One option of the tool: the parser, the help and the shell completions read this table.
struct OptionInfo
{
    OptionId id;
    const char *shortName; ///< "-v", or "" when there is none
    const char *name;      ///< "--verbose"
    OptionValue value;
    const char *valueName; ///< "MOUSE", or "" for a flag
    QStringList values;    ///< every value it takes, when they form a short list
    const char *help;      ///< its help text; '\n' starts a continuation line
};

/// Every option, in the order the help lists them.
const QList<OptionInfo> &options();
/// The option named `name` ("-v" or "--verbose"), or nullptr.
const OptionInfo *findOption(const QString &name);
/// The options block of the help: one entry per option, its text in an aligned column.
QString optionsHelp();

} // namespace zt::cli
