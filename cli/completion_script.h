// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace zt::cli {

/// The words the shells complete, gathered from the tool's own tables (subcommands, options,
/// the settings members `set` writes, the action names `assign` takes), so that the scripts
/// never drift from the tool.
struct CompletionWords
{
    QStringList commands;  ///< "name", in the help's order, then "help"
    QStringList summaries; ///< one per command
    QStringList members;   ///< the members `set` writes
    QStringList actions;   ///< action names `assign` resolves, written without spaces
    QStringList simKeys;   ///< the keys of --sim
};

/// The shells there are scripts for: bash, zsh, fish.
QStringList completionShells();
/// The words of the scripts; empty action names when the built-in vocabularies are unreadable.
CompletionWords completionWords();
/// The completion script of `shell` (one of completionShells()), or empty when the built-in
/// vocabularies cannot be read.
QString completionScript(const QString &shell);

} // namespace zt::cli
