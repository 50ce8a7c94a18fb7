#include "cli/cli_options.h"

#include "cli/commands.h"

namespace zt::cli {

namespace {

QString see()
{
    return QStringLiteral("; run '%1 --help' for the options").arg(QLatin1String(PROGRAM));
}

std::optional<SimulateMode> modeFromName(const QString &name)
{
    if (name == QLatin1String("cable"))
        return SimulateMode::Cable;
    if (name == QLatin1String("receiver"))
        return SimulateMode::Receiver;
    if (name == QLatin1String("both"))
        return SimulateMode::Both;
    return std::nullopt;
}

std::optional<int> position(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (!ok || value < 0)
        return std::nullopt;
    return value;
}

} // namespace

QString simulateModeName(SimulateMode mode)
{
    switch (mode) {
    case SimulateMode::Cable:
        return QStringLiteral("cable");
    case SimulateMode::Receiver:
        return QStringLiteral("receiver");
    case SimulateMode::Both:
        return QStringLiteral("both");
    case SimulateMode::None:
        break;
    }
    return QStringLiteral("none");
}

ParseResult parseCommandLine(const QStringList &arguments)
{
    CliOptions options;
    QStringList positionals;
    bool optionsEnded = false;
    bool simGiven = false;

    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        if (optionsEnded || !arg.startsWith(QLatin1Char('-')) || arg == QLatin1String("-")) {
            positionals << arg;
            continue;
        }
        if (arg == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        QString name = arg;
        std::optional<QString> inlineValue;
        if (arg.startsWith(QLatin1String("--"))) {
            const qsizetype eq = arg.indexOf(QLatin1Char('='));
            if (eq > 0) {
                name = arg.left(eq);
                inlineValue = arg.mid(eq + 1);
            }
        }
        // Options with a value take it from "--name=value" or from the next argument.
        const auto value = [&]() -> std::optional<QString> {
            if (inlineValue)
                return inlineValue;
            if (i + 1 < arguments.size())
                return arguments.at(++i);
            return std::nullopt;
        };
        const auto flag = [&](bool &target) -> bool {
            if (inlineValue)
                return false;
            target = true;
            return true;
        };

        if (name == QLatin1String("-h") || name == QLatin1String("--help")) {
            if (!flag(options.help))
                return {std::nullopt, QStringLiteral("--help takes no value")};
        } else if (name == QLatin1String("-V") || name == QLatin1String("--version")) {
            if (!flag(options.version))
                return {std::nullopt, QStringLiteral("--version takes no value")};
        } else if (name == QLatin1String("--json")) {
            if (!flag(options.json))
                return {std::nullopt, QStringLiteral("--json takes no value")};
        } else if (name == QLatin1String("-v") || name == QLatin1String("--verbose")) {
            if (!flag(options.verbose))
                return {std::nullopt, QStringLiteral("--verbose takes no value")};
        } else if (name == QLatin1String("--simulate")) {
            // The mode is optional, so it is only ever taken from "--simulate=MODE".
            const auto mode = modeFromName(inlineValue.value_or(QStringLiteral("cable")));
            if (!mode)
                return {std::nullopt,
                        QStringLiteral("--simulate=%1: the mode is cable, receiver or both")
                            .arg(*inlineValue)};
            options.simulate = *mode;
        } else if (name == QLatin1String("--sim") || name == QLatin1String("--device") ||
                   name == QLatin1String("--trace") || name == QLatin1String("--storage") ||
                   name == QLatin1String("--profile")) {
            const auto v = value();
            if (!v)
                return {std::nullopt, QStringLiteral("%1 needs a value%2").arg(name, see())};
            if (name == QLatin1String("--sim")) {
                options.simOptions << *v;
                simGiven = true;
            } else if (name == QLatin1String("--device")) {
                options.device = *v;
            } else if (name == QLatin1String("--trace")) {
                if (v->isEmpty())
                    return {std::nullopt, QStringLiteral("--trace needs a file name")};
                options.traceFile = *v;
            } else if (name == QLatin1String("--storage")) {
                if (v->isEmpty())
                    return {std::nullopt, QStringLiteral("--storage needs a folder")};
                options.storageDir = *v;
            } else {
                const auto n = position(*v);
                if (!n)
                    return {std::nullopt,
                            QStringLiteral("--profile %1: give the position of a configuration "
                                           "(0, 1, ...) as 'profiles' lists them")
                                .arg(*v)};
                options.profile = *n;
            }
        } else {
            return {std::nullopt, QStringLiteral("unknown option '%1'%2").arg(arg, see())};
        }
    }

    if (simGiven && options.simulate == SimulateMode::None)
        return {std::nullopt, QStringLiteral("--sim sets an option of the simulated mouse; add "
                                             "--simulate to use it")};

    if (!positionals.isEmpty()) {
        options.command = positionals.takeFirst();
        options.arguments = positionals;
    }
    // "help X" is the same as "X --help".
    if (options.command == QLatin1String("help")) {
        options.help = true;
        options.command = options.arguments.isEmpty() ? QString() : options.arguments.takeFirst();
        if (!options.arguments.isEmpty())
            return {std::nullopt, QStringLiteral("help takes at most one subcommand")};
    }
    if (options.command.isEmpty())
        return {options, {}};

    const CommandInfo *command = findCommand(options.command);
    if (!command) {
        QString error = QStringLiteral("unknown subcommand '%1'").arg(options.command);
        if (const CommandInfo *near = closestCommand(options.command))
            error += QStringLiteral(" (did you mean '%1'?)").arg(QLatin1String(near->name));
        error +=
            QStringLiteral("; run '%1 --help' to see the subcommands").arg(QLatin1String(PROGRAM));
        return {std::nullopt, error};
    }
    if (options.help || options.version)
        return {options, {}};
    const qsizetype count = options.arguments.size();
    if (count < command->minArguments ||
        (command->maxArguments >= 0 && count > command->maxArguments)) {
        const QString usage = QStringLiteral("%1 %2 %3")
                                  .arg(QLatin1String(PROGRAM), QLatin1String(command->name),
                                       QLatin1String(command->synopsis))
                                  .trimmed();
        const QString what =
            count < command->minArguments ? QStringLiteral("missing") : QStringLiteral("too many");
        return {std::nullopt, QStringLiteral("%1: %2 arguments; usage: %3")
                                  .arg(QLatin1String(command->name), what, usage)};
    }
    return {options, {}};
}

} // namespace zt::cli
