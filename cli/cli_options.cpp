#include "cli/cli_options.h"

#include "cli/commands.h"

namespace zt::cli {

namespace {

ParseResult refuse(const CliOptions &options, QString key, QStringList args = {})
{
    return {options, Message{std::move(key), std::move(args)}};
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
                return refuse(options, QStringLiteral("optionTakesNoValue"), {name});
        } else if (name == QLatin1String("-V") || name == QLatin1String("--version")) {
            if (!flag(options.version))
                return refuse(options, QStringLiteral("optionTakesNoValue"), {name});
        } else if (name == QLatin1String("--json")) {
            if (!flag(options.json))
                return refuse(options, QStringLiteral("optionTakesNoValue"), {name});
        } else if (name == QLatin1String("-v") || name == QLatin1String("--verbose")) {
            if (!flag(options.verbose))
                return refuse(options, QStringLiteral("optionTakesNoValue"), {name});
        } else if (name == QLatin1String("--simulate")) {
            // The mode is optional, so it is only ever taken from "--simulate=MODE".
            const auto mode = modeFromName(inlineValue.value_or(QStringLiteral("cable")));
            if (!mode)
                return refuse(options, QStringLiteral("badSimulateMode"), {*inlineValue});
            options.simulate = *mode;
        } else if (name == QLatin1String("--sim") || name == QLatin1String("--device") ||
                   name == QLatin1String("--trace") || name == QLatin1String("--storage") ||
                   name == QLatin1String("--profile")) {
            const auto v = value();
            if (!v)
                return refuse(options, QStringLiteral("optionNeedsValue"),
                              {name, QLatin1String(PROGRAM)});
            if (name == QLatin1String("--sim")) {
                options.simOptions << *v;
                simGiven = true;
            } else if (name == QLatin1String("--device")) {
                options.device = *v;
            } else if (name == QLatin1String("--trace")) {
                if (v->isEmpty())
                    return refuse(options, QStringLiteral("traceNeedsFile"));
                options.traceFile = *v;
            } else if (name == QLatin1String("--storage")) {
                if (v->isEmpty())
                    return refuse(options, QStringLiteral("storageNeedsFolder"));
                options.storageDir = *v;
            } else {
                const auto n = position(*v);
                if (!n)
                    return refuse(options, QStringLiteral("badProfileOption"), {*v});
                options.profile = *n;
            }
        } else {
            return refuse(options, QStringLiteral("unknownOption"), {arg, QLatin1String(PROGRAM)});
        }
    }

    if (simGiven && options.simulate == SimulateMode::None)
        return refuse(options, QStringLiteral("simWithoutSimulate"));

    if (!positionals.isEmpty()) {
        options.command = positionals.takeFirst();
        options.arguments = positionals;
    }
    // "help X" is the same as "X --help".
    if (options.command == QLatin1String("help")) {
        options.help = true;
        options.command = options.arguments.isEmpty() ? QString() : options.arguments.takeFirst();
        if (!options.arguments.isEmpty())
            return refuse(options, QStringLiteral("helpTakesOne"));
    }
    if (options.command.isEmpty())
        return {options, std::nullopt};

    const CommandInfo *command = findCommand(options.command);
    if (!command) {
        const QStringList args{options.command, QLatin1String(PROGRAM)};
        if (const CommandInfo *near = closestCommand(options.command))
            return refuse(options, QStringLiteral("unknownSubcommandNear"),
                          args + QStringList{QLatin1String(near->name)});
        return refuse(options, QStringLiteral("unknownSubcommand"), args);
    }
    if (options.help || options.version)
        return {options, std::nullopt};
    const qsizetype count = options.arguments.size();
    if (count < command->minArguments ||
        (command->maxArguments >= 0 && count > command->maxArguments)) {
        const QString usage = QStringLiteral("%1 %2 %3")
                                  .arg(QLatin1String(PROGRAM), QLatin1String(command->name),
                                       QLatin1String(command->synopsis))
                                  .trimmed();
        return refuse(options,
                      count < command->minArguments ? QStringLiteral("missingArguments")
                                                    : QStringLiteral("tooManyArguments"),
                      {QLatin1String(command->name), usage});
    }
    return {options, std::nullopt};
}

} // namespace zt::cli
