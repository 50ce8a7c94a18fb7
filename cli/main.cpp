#include "cli/cli_options.h"
#include "cli/commands.h"
#include "cli/console.h"
#include "cli/controller.h"
#include "storage/app_identity.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <qcoro/qcorotask.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    const zt::cli::ParseResult parsed = zt::cli::parseCommandLine(arguments);
    // The window's identity, so that both find the same per-user store; the simulated mouse
    // without --storage gets the demo's, so that its edits never reach the real mouse's store.
    const bool simulatedStore = parsed.options &&
                                parsed.options->simulate != zt::cli::SimulateMode::None &&
                                parsed.options->storageDir.isEmpty();
    zt::AppIdentity::apply(app, simulatedStore ? zt::AppIdentity::DEMO_IDENTIFIER
                                               : zt::AppIdentity::IDENTIFIER);
    zt::cli::Console early(stdout, stderr, false, false);
    if (!parsed.options) {
        early.error(parsed.error);
        return zt::cli::EXIT_USAGE;
    }
    const zt::cli::CliOptions &options = *parsed.options;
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
        early.error(QStringLiteral("a subcommand is needed\n"));
        std::fputs(zt::cli::toolHelp().toUtf8().constData(), stderr);
        return zt::cli::EXIT_USAGE;
    }

    // The libraries' diagnostic log stays quiet unless asked for (QT_LOGGING_RULES still wins).
    if (!options.verbose)
        QLoggingCategory::setFilterRules(QStringLiteral("zt.*=false\nqt.*.warning=false"));

    zt::cli::Console console(stdout, stderr, options.json, zt::cli::Console::isTerminal(stdout));
    zt::cli::Controller controller(options, &console);
    return QCoro::waitFor(controller.run());
}
