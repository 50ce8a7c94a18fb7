// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/help_text.h"

#include "cli/option_table.h"
#include "storage/app_identity.h"

#include <QStringList>

namespace zt::cli {

namespace {

// Every text of the help is the tool's own and stays English.

/// The subcommands the short usage names, in its order.
constexpr const char *MOST_USED[] = {"list",    "info",   "settings",      "set",
                                     "buttons", "assign", "profile-switch"};

// %1 is the program's name. toolHelp() fills it before joining this block to the rest, so percent
// signs in the other blocks are not scanned.
const char INTRODUCTION[] =
    "Configures the ZT460RX gaming mouse from the command line: its settings, buttons, macros,\n"
    "configurations and firmware, over the same libraries and the same per-user store as the\n"
    "window. Options may stand before or after the subcommand; '--' ends them.\n"
    "\n"
    "Edits (set, assign, reset-buttons, macro-add, macro-delete, factory-reset) go to the\n"
    "mouse and into the configuration being edited: the one in use, which the mouse runs,\n"
    "unless --profile N names another. Run '%1 help SUBCOMMAND' for the details of one\n"
    "subcommand.\n";

// Used by toolHelp() and commandHelp(), so a change here shows in both. It is read as Latin-1 and
// has to stay plain ASCII: a UTF-8 letter would come out as several wrong characters.
const char STATUS_HELP[] =
    "Exit status:\n"
    "  0      done\n"
    "  1      the mouse or the data failed or refused: no mouse, a mouse that does not\n"
    "         answer or confirm, an unreadable file, a name or a setting the rules refuse,\n"
    "         a refused update\n"
    "  2      the command line is wrong: an unknown subcommand, option or member, a\n"
    "         missing argument, a value that is no number, a position out of range\n"
    "Errors go to standard error, and with --json also to standard output.\n";

// Added without arg(), so a placeholder written here would be printed as it stands. ASCII only,
// for the same reason as STATUS_HELP.
const char SIMULATOR_HELP[] =
    "Simulated mouse:\n"
    "  mouse-off              a receiver whose mouse is switched off: nothing answers\n"
    "  version=X.Y.Z          the firmware version the mouse reports (default 3.1.9)\n"
    "  blank-settings         settings memory never written, as on a new mouse\n"
    "  answer-delay-ms=N      every answer comes N ms after its command\n"
    "  drop-answers=N         the first N commands get no answer\n"
    "  push-before-answer     a status report arrives just before every answer\n"
    "  unplug-after-frames=N  the mouse goes away after N reports sent to it\n"
    "  usb-frame-ms=N         every report occupies the link for N ms\n"
    "  garble-after-frames=N  the answer to the N-th report is spoiled, as garble=short,\n"
    "                         echo or random says\n"
    "  ota-refuse, ota-pause-at-block=N, ota-unplug-at-block=N, ...\n"
    "                         behaviour of the simulated firmware updater\n"
    "These are the values of --sim, which --simulate needs. The simulated mouse never touches\n"
    "the real mouse's store: its configurations, macros and language live in the demo\n"
    "program's own store, and its memory (settings, buttons, macros, firmware version) beside\n"
    "them, shared with the demo and every other run as one mouse; --storage DIR keeps all of\n"
    "it in DIR instead.\n";

const char ENVIRONMENT_HELP[] =
    "Environment:\n"
    "  XDG_DATA_HOME          where the per-user store lies on Linux (default ~/.local/share)\n"
    "  QT_LOGGING_RULES       Qt's logging rules; they win over --verbose, for example\n"
    "                         zt.device=true shows the device log alone\n";

// One arg() call fills both places of %1 with the store's identifier. The demo folder is written
// as that identifier plus ".demo", so this text has to follow if AppIdentity names it differently.
const char FILES_HELP[] =
    "Files:\n"
    "  ~/.local/share/%1/storage.json\n"
    "                         the per-user store, shared with the window: configurations,\n"
    "                         macros and the language ($XDG_DATA_HOME replaces\n"
    "                         ~/.local/share; on Windows and macOS, the folder of the same\n"
    "                         name in the per-user application data)\n"
    "  ~/.local/share/%1.demo/\n"
    "                         the simulated mouse's folder (--simulate without --storage):\n"
    "                         its store, storage.json, and its memory, simulated-mouse.json\n"
    "  DIR/storage.json, DIR/simulated-mouse.json\n"
    "                         the same with --storage DIR\n"
    "  FILE                   read by macro-add and profile-import, written by\n"
    "                         profile-export and --trace; '-' is standard input or output\n";

// A single arg() call puts the program's name into every line, so new examples should use %1 too.
const char EXAMPLES_HELP[] = "Examples:\n"
                             "  $ %1 list\n"
                             "  $ %1 info\n"
                             "  $ %1 set dpi1_value=800 report_rate=3\n"
                             "  $ %1 assign 4 \"Ctrl + Z\"\n"
                             "  $ %1 profile-switch 1\n"
                             "  $ %1 profile-export 0 onboard.json\n"
                             "  $ %1 rule-add /usr/games/quake 1\n"
                             "  $ %1 --simulate=both --device 1 info\n"
                             "  $ %1 --simulate profile-import onboard.json\n"
                             "  $ %1 --simulate --storage /tmp/zt firmware-update\n";

QString usageLine(const CommandInfo &command)
{
    // The three values go in with one call, so a percent sign in a synopsis is not taken for a
    // placeholder. Without a synopsis the format leaves a space at the end, which trimmed()
    // removes.
    return QStringLiteral("%1 [OPTIONS] %2 %3")
        .arg(QLatin1String(PROGRAM), QLatin1String(command.name), QLatin1String(command.synopsis))
        .trimmed();
}

QString head(const CommandInfo &command)
{
    // Trimmed for the same reason, and so that the padding in subcommandList() starts from the
    // real length.
    return QStringLiteral("%1 %2")
        .arg(QLatin1String(command.name), QLatin1String(command.synopsis))
        .trimmed();
}

QString program()
{
    return QLatin1String(PROGRAM);
}

// Writes a heading whenever the group differs from that of the command before, so commands() has
// to keep the members of a group together; otherwise a heading would appear twice.
QString subcommandList()
{
    QString text;
    QString group;
    for (const auto &c : commands()) {
        if (group != QLatin1String(c.group)) {
            group = QLatin1String(c.group);
            text += QStringLiteral("\n%1:\n").arg(group);
        }
        // Two spaces, 24 padded characters and one space put the summary in column 27. A longer
        // head is not cut and pushes its summary to the right.
        text +=
            QStringLiteral("  %1 %2\n").arg(head(c).leftJustified(24), QLatin1String(c.summary));
    }
    // Added by hand after the loop, so it stands under the last group's heading. Its 17 characters
    // get 7 spaces of padding.
    text += QStringLiteral("  %1 %2\n")
                .arg(QStringLiteral("help [SUBCOMMAND]").leftJustified(24),
                     QStringLiteral("Show this help, or the help of one subcommand"));
    return text;
}

} // namespace

// Has no line end; main() adds it when printing.
QString versionText()
{
    return QStringLiteral("%1 %2").arg(program(), QLatin1String(VERSION));
}

QString toolHelp()
{
    // The blocks follow in a fixed order, each set off by an empty line. Most begin with a title
    // ending in a colon, which a generator can recognise as a section.
    QString text = QStringLiteral("Usage: %1 [OPTIONS] SUBCOMMAND [ARGUMENTS]\n"
                                  "  or:  %1 help [SUBCOMMAND]\n")
                       .arg(program());
    text += QString::fromUtf8(INTRODUCTION).arg(program());
    text += subcommandList();
    text += QLatin1Char('\n') + QLatin1String(STATUS_HELP);
    text += QStringLiteral("\nOptions:\n") + optionsHelp();
    text += QLatin1Char('\n') + QLatin1String(SIMULATOR_HELP);
    text += QLatin1Char('\n') + QLatin1String(ENVIRONMENT_HELP);
    // Filled with the store's identifier, not with the program's name as the other blocks are.
    text += QLatin1Char('\n') + QString::fromUtf8(FILES_HELP).arg(AppIdentity::IDENTIFIER);
    text += QLatin1Char('\n') + QString::fromUtf8(EXAMPLES_HELP).arg(program());
    return text;
}

QString commandHelp(const CommandInfo &command)
{
    // All five values are inserted in one pass, so "%1" inside the details or the options would
    // stay as it is. The full stop after the summary comes from this format, since
    // subcommandList() prints the same summary without one.
    return QStringLiteral("Usage: %1\n\n%2.\n\n%3\n\nOptions:\n%4\n%5")
        .arg(usageLine(command), QLatin1String(command.summary), QLatin1String(command.details),
             optionsHelp(), QLatin1String(STATUS_HELP));
}

QString shortUsage()
{
    QStringList used;
    // A name that findCommand() does not know is left out, so that the short usage does not offer
    // a subcommand that was renamed or removed.
    for (const char *name : MOST_USED)
        if (findCommand(QLatin1String(name)))
            used << QLatin1String(name);
    // %1 occurs twice, in the synopsis and in the hint, and both are filled by the first value.
    return QStringLiteral("Usage: %1 [OPTIONS] SUBCOMMAND [ARGUMENTS]\n"
                          "Most used: %2\n"
                          "Run '%1 --help' for every subcommand and option.\n")
        .arg(program(), used.join(QStringLiteral(", ")));
}

} // namespace zt::cli
