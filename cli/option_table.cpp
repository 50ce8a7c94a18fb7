// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/option_table.h"

namespace zt::cli {

namespace {

// The texts of the help are the tool's own and stay English.
const QList<OptionInfo> OPTIONS = {
    {OptionId::Device,
     "",
     "--device",
     OptionValue::Required,
     "MOUSE",
     {},
     "open this mouse: its position N, its id (such as cable-a8a4:2255),\n"
     "its path or its product name (in any case), as 'list' shows them;\n"
     "default: the first one, the cable before the receiver"},
    {OptionId::Simulate,
     "",
     "--simulate",
     OptionValue::AfterEqual,
     "MODE",
     {QStringLiteral("cable"), QStringLiteral("receiver"), QStringLiteral("both")},
     "use the simulated mouse instead of the hardware; MODE is cable\n"
     "(the default), receiver or both, given only after '='"},
    {OptionId::Sim,
     "",
     "--sim",
     OptionValue::Required,
     "OPTION",
     {},
     "an option of the simulated mouse, KEY or KEY=VALUE; repeatable\n"
     "(see 'Simulated mouse' in zt460rxctl --help)"},
    {OptionId::Trace,
     "",
     "--trace",
     OptionValue::Required,
     "FILE",
     {},
     "write every report sent to and received from the mouse to FILE"},
    {OptionId::Storage,
     "",
     "--storage",
     OptionValue::Required,
     "DIR",
     {},
     "keep configurations, macros and the language in DIR instead of\n"
     "the store the window uses (or, with --simulate, the demo's)"},
    {OptionId::Profile,
     "",
     "--profile",
     OptionValue::Required,
     "N",
     {},
     "write edits into configuration N instead of the one in use\n"
     "(the one 'profiles' marks with '*')"},
    {OptionId::Json,
     "",
     "--json",
     OptionValue::None,
     "",
     {},
     "print one JSON document for scripts instead of text; after a\n"
     "failure {\"error\": MESSAGE, \"status\": N}, and after a change that\n"
     "failed also its \"kind\" (refused, not-stored, not-confirmed, no-mouse)"},
    {OptionId::Verbose,
     "-v",
     "--verbose",
     OptionValue::None,
     "",
     {},
     "print the diagnostic log on standard error"},
    {OptionId::Help,
     "-h",
     "--help",
     OptionValue::None,
     "",
     {},
     "show this help; with a subcommand, that subcommand's help"},
    {OptionId::Version, "-V", "--version", OptionValue::None, "", {}, "show the version"},
};

/// "-v, --verbose", "--device MOUSE" or "--simulate[=MODE]", as the help shows it.
QString head(const OptionInfo &option)
{
    // Starts from the long name and adds the short one in front, then the value form. Flags get no
    // suffix, so the verbose option gives "-v, --verbose" and simulate gives "--simulate[=MODE]".
    QString text = QLatin1String(option.name);
    // Looks at the first character of the C string, so an option without a short name must hold ""
    // and not a null pointer.
    if (*option.shortName)
        text = QStringLiteral("%1, %2").arg(QLatin1String(option.shortName), text);
    if (option.value == OptionValue::Required)
        text += QLatin1Char(' ') + QLatin1String(option.valueName);
    else if (option.value == OptionValue::AfterEqual)
        text += QStringLiteral("[=%1]").arg(QLatin1String(option.valueName));
    return text;
}

} // namespace

// Hands out the table itself, not a copy. The list is built during static initialization, so
// initializers of globals in other source files must not rely on it.
const QList<OptionInfo> &options()
{
    return OPTIONS;
}

// Compares the whole name, dashes included and case-sensitively, so "-v" and "-V" find different
// options. A value must be cut off first: "--device=1" matches nothing. The pointer refers into
// the static table and must not be deleted.
const OptionInfo *findOption(const QString &name)
{
    // The test for a non-empty short name keeps an empty `name` from matching the "" of the first
    // option without a short form.
    for (const auto &option : OPTIONS)
        if (name == QLatin1String(option.name) ||
            (*option.shortName && name == QLatin1String(option.shortName)))
            return &option;
    return nullptr;
}

QString optionsHelp()
{
    // Continuation lines start in the column of the text, which is how man page generators
    // and readers tell them from the next option.
    constexpr int column = 23;
    QString text;
    for (const auto &option : OPTIONS) {
        // Splitting always gives at least one element, so `lines.first()` exists even for an empty
        // help text.
        const QStringList lines = QString::fromUtf8(option.help).split(QLatin1Char('\n'));
        // Two spaces, the head padded to 20 and one more space make the 23 columns. A longer head
        // is not cut but pushes its text to the right; the longest now, "--simulate[=MODE]", has
        // 17 characters. Both values go in through one `arg` call, so a percent sign in a help
        // text would not be taken for a placeholder.
        text +=
            QStringLiteral("  %1 %2\n").arg(head(option).leftJustified(column - 3), lines.first());
        for (qsizetype i = 1; i < lines.size(); ++i)
            text += QString(column, QLatin1Char(' ')) + lines.at(i) + QLatin1Char('\n');
    }
    return text;
}

} // namespace zt::cli
