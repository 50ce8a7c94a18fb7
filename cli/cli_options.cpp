// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli_options.h"

#include "cli/commands.h"
#include "cli/completion_script.h"
#include "cli/option_table.h"

namespace zt::cli {

namespace {

ParseResult refuse(const CliOptions &options, QString key, QStringList args = {})
{
    return {options, Message{std::move(key), std::move(args)}};
}

std::optional<SimulateMode> modeFromName(const QString &name)
{
    for (const SimulateMode mode :
         {SimulateMode::Cable, SimulateMode::Receiver, SimulateMode::Both})
        if (name == simulateModeName(mode))
            return mode;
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

/// Puts one option and its value (none for a flag, or for an optional value not given) into
/// `options`; a usage error when the value is wrong.
std::optional<Message> apply(const OptionInfo &option, const std::optional<QString> &value,
                             CliOptions &options)
{
    switch (option.id) {
    case OptionId::Help:
        options.help = true;
        break;
    case OptionId::Version:
        options.version = true;
        break;
    case OptionId::Json:
        options.json = true;
        break;
    case OptionId::Verbose:
        options.verbose = true;
        break;
    case OptionId::Simulate: {
        const auto mode = modeFromName(value.value_or(simulateModeName(SimulateMode::Cable)));
        if (!mode)
            return Message{QStringLiteral("badSimulateMode"), {*value}};
        options.simulate = *mode;
        break;
    }
    case OptionId::Sim:
        options.simOptions << *value;
        break;
    case OptionId::Device:
        options.device = *value;
        break;
    case OptionId::Trace:
        if (value->isEmpty())
            return Message{QStringLiteral("traceNeedsFile"), {}};
        options.traceFile = *value;
        break;
    case OptionId::Storage:
        if (value->isEmpty())
            return Message{QStringLiteral("storageNeedsFolder"), {}};
        options.storageDir = *value;
        break;
    case OptionId::Profile: {
        const auto n = position(*value);
        if (!n)
            return Message{QStringLiteral("badProfileOption"), {*value}};
        options.profile = *n;
        break;
    }
    }
    return std::nullopt;
}

/// Checks the subcommand and its argument count; nothing when they are right.
std::optional<Message> checkCommand(const CliOptions &options)
{
    if (options.command == QLatin1String(COMPLETIONS_COMMAND)) {
        if (options.arguments.size() != 1 ||
            !completionShells().contains(options.arguments.first()))
            return Message{QStringLiteral("completionsShell"), {QLatin1String(PROGRAM)}};
        return std::nullopt;
    }
    const CommandInfo *command = findCommand(options.command);
    if (!command) {
        const QStringList args{options.command, QLatin1String(PROGRAM)};
        if (const CommandInfo *near = closestCommand(options.command))
            return Message{QStringLiteral("unknownSubcommandNear"),
                           args + QStringList{QLatin1String(near->name)}};
        return Message{QStringLiteral("unknownSubcommand"), args};
    }
    if (options.help || options.version)
        return std::nullopt;
    const qsizetype count = options.arguments.size();
    if (count >= command->minArguments &&
        (command->maxArguments < 0 || count <= command->maxArguments))
        return std::nullopt;
    const QString usage = QStringLiteral("%1 %2 %3")
                              .arg(QLatin1String(PROGRAM), QLatin1String(command->name),
                                   QLatin1String(command->synopsis))
                              .trimmed();
    return Message{count < command->minArguments ? QStringLiteral("missingArguments")
                                                 : QStringLiteral("tooManyArguments"),
                   {QLatin1String(command->name), usage}};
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
        std::optional<QString> value;
        if (arg.startsWith(QLatin1String("--"))) {
            const qsizetype eq = arg.indexOf(QLatin1Char('='));
            if (eq > 0) {
                name = arg.left(eq);
                value = arg.mid(eq + 1);
            }
        }
        const OptionInfo *option = findOption(name);
        if (!option)
            return refuse(options, QStringLiteral("unknownOption"), {arg, QLatin1String(PROGRAM)});
        const QString next = i + 1 < arguments.size() ? arguments.at(i + 1) : QString();
        switch (option->value) {
        case OptionValue::None:
            if (value)
                return refuse(options, QStringLiteral("optionTakesNoValue"), {name});
            break;
        case OptionValue::AfterEqual:
            // The value is optional, so a word after the option is never taken as its value;
            // one that is a value was most likely meant as one.
            if (!value && option->values.contains(next))
                return refuse(options, QStringLiteral("valueAfterEqual"), {name, next});
            break;
        case OptionValue::Required:
            if (!value && i + 1 >= arguments.size())
                return refuse(options, QStringLiteral("optionNeedsValue"),
                              {name, QLatin1String(PROGRAM)});
            if (!value)
                value = arguments.at(++i);
            break;
        }
        if (const auto error = apply(*option, value, options))
            return {options, error};
    }

    if (!options.simOptions.isEmpty() && options.simulate == SimulateMode::None)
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
    return {options, checkCommand(options)};
}

} // namespace zt::cli
