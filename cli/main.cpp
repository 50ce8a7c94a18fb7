// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli_options.h"
#include "cli/commands.h"
#include "cli/completion_script.h"
#include "cli/console.h"
#include "cli/controller.h"
#include "cli/help_text.h"
#include "cli/messages.h"
#include "i18n/language_service.h"
#include "storage/app_identity.h"
#include "storage/storage.h"

#include <QCoreApplication>
#include <QDir>
#include <QLoggingCategory>
#include <qcoro/qcorotask.h>

namespace {

/// The language the run's store holds, for the messages printed before the store is opened.
QString storedLanguage(const zt::cli::CliOptions &options)
{
    const QString path = options.storageDir.isEmpty()
                             ? QString()
                             : QDir(options.storageDir).filePath(QStringLiteral("storage.json"));
    const zt::Storage storage(path);
    const std::optional<QString> stored = storage.getItem(QStringLiteral("language"));
    return stored ? zt::LanguageService::normalizeLanguage(*stored)
                  : zt::LanguageService::environmentLanguage();
}

/// Whether the arguments ask for JSON, read even when the command line is wrong.
bool jsonAsked(const QStringList &arguments)
{
    for (const QString &arg : arguments) {
        if (arg == QLatin1String("--"))
            return false;
        if (arg == QLatin1String("--json"))
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    const zt::cli::ParseResult parsed = zt::cli::parseCommandLine(arguments);
    const zt::cli::CliOptions &options = parsed.options;
    // The window's identity, so that both find the same per-user store; the simulated mouse
    // without --storage gets the demo's, so that its edits never reach the real mouse's store.
    const bool simulatedStore =
        options.simulate != zt::cli::SimulateMode::None && options.storageDir.isEmpty();
    zt::AppIdentity::apply(app, simulatedStore ? zt::AppIdentity::DEMO_IDENTIFIER
                                               : zt::AppIdentity::IDENTIFIER);
    zt::cli::Console early(stdout, stderr, jsonAsked(arguments), false);
    if (parsed.error) {
        early.error(zt::cli::Messages::text(storedLanguage(options), *parsed.error));
        return early.finish(zt::cli::EXIT_USAGE);
    }
    if (options.help) {
        const zt::cli::CommandInfo *command = zt::cli::findCommand(options.command);
        early.raw((command ? zt::cli::commandHelp(*command) : zt::cli::toolHelp()).toUtf8());
        return zt::cli::EXIT_OK;
    }
    if (options.version) {
        early.raw((zt::cli::versionText() + QLatin1Char('\n')).toUtf8());
        return zt::cli::EXIT_OK;
    }
    if (options.command.isEmpty()) {
        early.error(zt::cli::Messages::text(storedLanguage(options),
                                            {QStringLiteral("subcommandNeeded"), {}}));
        std::fputs(zt::cli::shortUsage().toUtf8().constData(), stderr);
        return early.finish(zt::cli::EXIT_USAGE);
    }
    if (options.command == QLatin1String(zt::cli::COMPLETIONS_COMMAND)) {
        const QString script = zt::cli::completionScript(options.arguments.first());
        if (script.isEmpty())
            return zt::cli::EXIT_FAILED; // the built-in data files are damaged
        early.raw(script.toUtf8());
        return zt::cli::EXIT_OK;
    }

    // The libraries' diagnostic log stays quiet unless asked for (QT_LOGGING_RULES still wins).
    if (!options.verbose)
        QLoggingCategory::setFilterRules(QStringLiteral("zt.*=false\nqt.*.warning=false"));

    zt::cli::Console console(stdout, stderr, options.json, zt::cli::Console::isTerminal(stdout));
    zt::cli::Controller controller(options, &console);
    return console.finish(QCoro::waitFor(controller.run()));
}
