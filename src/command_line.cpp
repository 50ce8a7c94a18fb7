// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/command_line.h"

#include "storage/app_identity.h"

#include <QLoggingCategory>
#include <cstdio>

namespace zt {

// Turns the argument list into flags, builds the texts for help and version, and sets the logging
// rules. parse only records what was asked for and prints nothing. The two text methods are static
// and need no parsed object, while applyLogging reads the verbose flag, so it has to follow parse
// to honour it. A bare -- ends the scan, and arguments that match nothing are skipped without an
// error.
CommandLine CommandLine::parse(const QStringList &arguments)
{
    CommandLine line;
    for (const QString &arg : arguments) {
        if (arg == QLatin1String("--"))
            break;
        // Matches are exact and case-sensitive: combined short flags such as -vh set nothing, and
        // a repeated flag changes nothing.
        if (arg == QLatin1String("-h") || arg == QLatin1String("--help"))
            line.help = true;
        else if (arg == QLatin1String("--version"))
            line.version = true;
        else if (arg == QLatin1String("--hidden"))
            line.hidden = true;
        else if (arg == QLatin1String("-v") || arg == QLatin1String("--verbose"))
            line.verbose = true;
    }
    return line;
}

QString CommandLine::helpText(const QString &program, const QString &summary)
{
    // One arg call fills both places in a single pass, so a %1 inside the summary would stay as it
    // is.
    return QStringLiteral("Usage: %1 [options]\n"
                          "%2\n"
                          "\n"
                          "Options:\n"
                          "  --hidden       start in the notification area without the window\n"
                          "                 (as \"Start with the session\" starts it)\n"
                          "  -v, --verbose  log what the program does on the standard error "
                          "stream\n"
                          "  --version      print the version and exit\n"
                          "  -h, --help     print this help and exit\n"
                          "\n"
                          "One instance runs per user: a later start shows its window and ends.\n"
                          "QT_LOGGING_RULES (for example \"zt.device.debug=true\") wins over "
                          "--verbose.\n"
                          "zt460rxctl changes the mouse's settings from scripts.\n")
        .arg(program, summary);
}

QString CommandLine::versionText(const QString &program)
{
    return QStringLiteral("%1 %2\n").arg(program, AppIdentity::VERSION);
}

// setFilterRules replaces the rules an earlier call set, so calling this again switches fully
// between the two states.
void CommandLine::applyLogging() const
{
    // The rules set here come before the environment's, so QT_LOGGING_RULES still decides.
    QLoggingCategory::setFilterRules(verbose ? QStringLiteral("zt.*.debug=true\nzt.*.info=true")
                                             : QStringLiteral("zt.*.debug=false\nzt.*.info=false"));
}

void printOut(const QString &text)
{
    // The temporary byte array lives until fputs returns, which keeps the pointer valid.
    std::fputs(text.toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
}

} // namespace zt
