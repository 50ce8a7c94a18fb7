// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/completion_script.h"

#include "assets/asset_store.h"
#include "buttons/button_table.h"
#include "buttons/key_vocabulary.h"
#include "cli/commands.h"
#include "cli/option_table.h"
#include "protocol/device_settings.h"
#include "protocol/settings_edit.h"
#include "sim/sim_options.h"
#include "state/profile_store.h"

#include <QRegularExpression>
#include <algorithm>

namespace zt::cli {

namespace {

/// What an argument of a subcommand is, from its name in the synopsis.
enum class ArgumentKind
{
    Nothing, ///< a name or a position nobody can guess
    File,
    Folder,
    Words ///< one of a list of words
};

/// One argument of a subcommand as the shells complete it.
struct Argument
{
    // An argument keeps this default when its name is not recognised; the script writers give it
    // no candidates, but it still holds its place in the list.
    ArgumentKind kind = ArgumentKind::Nothing;
    // Filled for Words only. No entry may contain a space, because the bash, zsh and fish lists
    // built from it are joined and split at spaces.
    QStringList words;
    QString suffix;       ///< added after the word ("=" for a member, whose value follows)
    // Such an argument has to be the last one: bash and zsh write it as a "*" arm, which would
    // hide the arms after it.
    bool repeats = false; ///< it stands for every later argument too ("MEMBER=VALUE...")
};

// Both ends are included, so numbers(0, 2) gives "0", "1", "2"; a `to` below `from` gives an empty
// list.
QStringList numbers(int from, int to)
{
    QStringList list;
    for (int n = from; n <= to; ++n)
        list << QString::number(n);
    return list;
}

/// The slots whose action can be changed (every slot but the left button).
QStringList changeableSlots()
{
    QStringList list;
    // An empty refusal text means that the slot may be reassigned, so only those slots are
    // offered.
    for (int slot = 0; slot < ButtonSlots::Count; ++slot)
        if (ButtonSlots::reassignRefusal(slot).isEmpty())
            list << QString::number(slot);
    return list;
}

/// The arguments of `command` as its synopsis names them.
QList<Argument> argumentsOf(const QString &command, const CompletionWords &words)
{
    QList<Argument> list;
    // "help" is added by completionWords() and has its synopsis spelled out here. A name that
    // findCommand() does not know gets an empty synopsis and so no arguments.
    const QString synopsis =
        command == QLatin1String("help")
            ? QStringLiteral("[SUBCOMMAND]")
            : QLatin1String(findCommand(command) ? findCommand(command)->synopsis : "");
    for (QString name : synopsis.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // The brackets of an optional argument go first, so "[N]" is matched like "N", and
        // "[MEMBER=VALUE...]" still ends with "..." for the test below.
        name.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
        Argument argument;
        // The branches below that assign a whole Argument replace this flag too, which is why the
        // MEMBER= branch sets it to true again itself.
        argument.repeats = name.endsWith(QLatin1String("..."));
        if (name == QLatin1String("FILE") || name == QLatin1String("APPLICATION")) {
            argument.kind = ArgumentKind::File;
        } else if (name.startsWith(QLatin1String("MEMBER="))) {
            // Matched by prefix because the rest of the name is the value's placeholder. The "="
            // suffix lets the user go on typing the value in the same word.
            argument = {ArgumentKind::Words, words.members, QStringLiteral("="), true};
        } else if (name == QLatin1String("SLOT")) {
            // Only assign keeps the left button's action; a reset may name every slot.
            const QStringList offered = command == QLatin1String("assign")
                                            ? changeableSlots()
                                            : numbers(0, ButtonSlots::Count - 1);
            argument = {ArgumentKind::Words, offered, {}, false};
        } else if (name == QLatin1String("ACTION")) {
            argument = {ArgumentKind::Words, words.actions, {}, false};
        } else if (name == QLatin1String("N")) {
            argument = {ArgumentKind::Words, numbers(0, ProfileStore::MaxProfiles - 1), {}, false};
        } else if (name == QLatin1String("N|last")) {
            // The numbers end at MaxProfiles - 1 because profiles count from 0; "last" is appended
            // as one more word to the same list.
            argument = {ArgumentKind::Words,
                        numbers(0, ProfileStore::MaxProfiles - 1) << QStringLiteral("last"),
                        {},
                        false};
        } else if (name == QLatin1String("CODE")) {
            argument = {ArgumentKind::Words, languageCodes(), {}, false};
        } else if (name == QLatin1String("SUBCOMMAND")) {
            argument = {ArgumentKind::Words, words.commands, {}, false};
        }
        // Unrecognised names are appended too, since the index in this list is the argument's
        // position in the scripts. With "SLOT ACTION" the slots sit at 0 and the actions at 1;
        // dropping an unknown first name would shift the second to 0.
        list << argument;
    }
    return list;
}

// False for an empty list as well. The bash and zsh writers use it to leave out the whole arm of a
// subcommand that has nothing to offer.
bool completesAny(const QList<Argument> &arguments)
{
    return std::any_of(arguments.cbegin(), arguments.cend(),
                       [](const Argument &a) { return a.kind != ArgumentKind::Nothing; });
}

/// The value of an option as the shells complete it.
Argument valueOf(const OptionInfo &option, const CompletionWords &words)
{
    // Values fixed in the option table win; the switch serves options whose values come from
    // elsewhere, such as the simulation keys or the profile numbers.
    if (!option.values.isEmpty())
        return {ArgumentKind::Words, option.values, {}, false};
    switch (option.id) {
    case OptionId::Sim:
        return {ArgumentKind::Words, words.simKeys, {}, false};
    case OptionId::Profile:
        return {ArgumentKind::Words, numbers(0, ProfileStore::MaxProfiles - 1), {}, false};
    case OptionId::Trace:
        return {ArgumentKind::File, {}, {}, false};
    case OptionId::Storage:
        return {ArgumentKind::Folder, {}, {}, false};
    // The option itself is still offered by the scripts, only its value gets no candidates.
    default:
        return {};
    }
}

/// The first phrase of an option's help, for the shells that show one.
QString optionSummary(const OptionInfo &option)
{
    // Line breaks become spaces first, so that the summary stays on one line of the script and a "
    // (" split over two lines is still found.
    QString text = QString::fromUtf8(option.help).replace(QLatin1Char('\n'), QLatin1Char(' '));
    static const QRegularExpression end(QStringLiteral("[;:]| \\("));
    const auto match = end.match(text);
    // The text is cut before the match: "Print JSON; one document" becomes "Print JSON". Help
    // without a semicolon, a colon or " (" is used whole.
    return match.hasMatch() ? text.left(match.capturedStart()) : text;
}

/// `text` inside single quotes for a shell.
QString quoted(QString text)
{
    // A single-quoted string cannot hold a single quote, so each one closes the string, adds an
    // escaped quote and opens it again: it's becomes 'it'\''s'.
    return QLatin1Char('\'') + text.replace(QLatin1String("'"), QLatin1String("'\\''")) +
           QLatin1Char('\'');
}

// --- bash ---------------------------------------------------------------------------------------

QString bashReply(const Argument &argument)
{
    if (argument.kind == ArgumentKind::File)
        return QStringLiteral("COMPREPLY=($(compgen -f -- \"$cur\"))");
    if (argument.kind == ArgumentKind::Folder)
        return QStringLiteral("COMPREPLY=($(compgen -d -- \"$cur\"))");
    // The shell's no-op command, so that a case arm made from this reply would still be valid.
    if (argument.kind == ArgumentKind::Nothing)
        return QStringLiteral(":");
    // compgen splits the -W list into words and keeps those that start with $cur; -S adds the
    // suffix to each. Both placeholders are filled by one arg() call, so a "%" in a word is not
    // taken for a placeholder.
    QString reply =
        QStringLiteral("COMPREPLY=($(compgen%1 -W \"%2\" -- \"$cur\"))")
            .arg(argument.suffix.isEmpty() ? QString()
                                           : QStringLiteral(" -S '%1'").arg(argument.suffix),
                 argument.words.join(QLatin1Char(' ')));
    // Without nospace bash would put a space after "dpi1_value=", and the value would land in a
    // separate word. Error output is dropped so that a failing compopt does not write into the
    // prompt.
    if (!argument.suffix.isEmpty())
        reply += QStringLiteral("; compopt -o nospace 2>/dev/null");
    return reply;
}

// Gathers the option lists and the case arms first, then puts them into the template in place of
// its @...@ markers. The finished script counts the words before the cursor to choose an arm.
QString bashScript(const CompletionWords &words)
{
    QStringList valued;
    QStringList optionWords;
    QString valueArms;
    for (const auto &option : options()) {
        if (*option.shortName)
            optionWords << QLatin1String(option.shortName);
        optionWords << QLatin1String(option.name);
        // Only these options take the following word as their value. An option whose value must
        // come after "=" stays out, or the script would swallow the next word, perhaps the
        // subcommand.
        if (option.value == OptionValue::Required)
            valued << QLatin1String(option.name);
        // The form with "=" is offered beside the bare name for every option that can take a
        // value.
        if (option.value != OptionValue::None)
            optionWords << QLatin1String(option.name) + QLatin1Char('=');
        // Options with a value after "=" get an arm too: the script reaches it through its "="
        // branches rather than through the @VALUED@ pattern.
        const Argument value = valueOf(option, words);
        if (value.kind != ArgumentKind::Nothing)
            valueArms += QStringLiteral("        %1) %2 ;;\n")
                             .arg(QLatin1String(option.name), bashReply(value));
    }
    QString commandArms;
    for (const QString &command : words.commands) {
        const QList<Argument> arguments = argumentsOf(command, words);
        if (!completesAny(arguments))
            continue;
        // Opens the subcommand's arm and an inner case on $count, the number of arguments already
        // before the cursor; the "esac ;;" after the loop closes both.
        commandArms += QStringLiteral("        %1)\n            case $count in\n").arg(command);
        // The index is the count at which the argument is due: after "SLOT" has been typed $count
        // is 1, so arm 1 offers the actions. A repeating argument gets "*" and matches each count
        // the arms before it did not.
        for (qsizetype i = 0; i < arguments.size(); ++i)
            if (arguments.at(i).kind != ArgumentKind::Nothing)
                commandArms +=
                    QStringLiteral("                %1) %2 ;;\n")
                        .arg(arguments.at(i).repeats ? QStringLiteral("*") : QString::number(i),
                             bashReply(arguments.at(i)));
        commandArms += QStringLiteral("            esac ;;\n");
    }

    // In the counting loop, a lone "=" skips itself and the value after it, so "dpi1_value=800",
    // three words to bash, counts as one argument. An option in @VALUED@ skips its value only when
    // no "=" follows, since the "=" step then does that.
    QString script = QStringLiteral(
        R"(# bash completion for zt460rxctl; made by 'zt460rxctl completions bash' from the
# tool's own tables of subcommands, options, settings members and actions.

_zt460rxctl()
{
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]} option=""
    # bash splits "--simulate=both" and "dpi1_value=800" into the name, "=" and the value.
    if [[ $cur == = ]]; then
        option=$prev
        cur=""
    elif [[ $prev == = ]]; then
        option=${COMP_WORDS[COMP_CWORD-2]}
    else
        case $prev in
            @VALUED@) option=$prev ;;
        esac
    fi
    if [[ -n $option ]]; then
        case $option in
@VALUE_ARMS@        esac
        return 0
    fi

    # The subcommand is the first word that is neither an option nor an option's value.
    local i word command="" count=0
    for ((i = 1; i < COMP_CWORD; i++)); do
        word=${COMP_WORDS[i]}
        if [[ $word == = ]]; then
            ((i += 1))
            continue
        fi
        case $word in
            @VALUED@) [[ ${COMP_WORDS[i+1]} != = ]] && ((i += 1)) ;;
            -*) ;;
            *) if [[ -z $command ]]; then command=$word; else ((count += 1)); fi ;;
        esac
    done

    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "@OPTIONS@" -- "$cur"))
        [[ ${#COMPREPLY[@]} -eq 1 && ${COMPREPLY[0]} == *= ]] && compopt -o nospace 2>/dev/null
        return 0
    fi
    case $command in
        "") COMPREPLY=($(compgen -W "@COMMANDS@" -- "$cur")) ;;
@COMMAND_ARMS@    esac
    return 0
}
complete -F _zt460rxctl zt460rxctl
)");
    // The marker stands twice in the template and replace() fills both. Joined with "|", the names
    // form one case pattern, such as --a|--b.
    script.replace(QLatin1String("@VALUED@"), valued.join(QLatin1Char('|')));
    // Each arm ends with a line break, which the template relies on: "esac" follows the marker on
    // the same line, here and at @COMMAND_ARMS@.
    script.replace(QLatin1String("@VALUE_ARMS@"), valueArms);
    script.replace(QLatin1String("@OPTIONS@"), optionWords.join(QLatin1Char(' ')));
    script.replace(QLatin1String("@COMMANDS@"), words.commands.join(QLatin1Char(' ')));
    script.replace(QLatin1String("@COMMAND_ARMS@"), commandArms);
    return script;
}

// --- zsh ----------------------------------------------------------------------------------------

QString zshEscaped(QString text)
{
    // Brackets and colons end the fields of a zsh _arguments entry.
    for (const char c : {'\\', '[', ']', ':'})
        text.replace(QLatin1Char(c), QStringLiteral("\\") + QLatin1Char(c));
    // The backslash is first in the loop's list because the later steps add backslashes; handled
    // last, it would double those. "[a]" becomes "\[a\]".
    return text;
}

// Returns the command that adds the candidates. It runs as the body of a case arm, and for files
// and folders it also serves as the action field of an _arguments entry.
QString zshAction(const Argument &argument)
{
    if (argument.kind == ArgumentKind::File)
        return QStringLiteral("_files");
    if (argument.kind == ArgumentKind::Folder)
        return QStringLiteral("_directories");
    if (argument.kind == ArgumentKind::Nothing)
        return QStringLiteral(":");
    QStringList words;
    for (const QString &word : argument.words)
        words << quoted(word);
    // Each word is quoted by itself because compadd takes its candidates as separate arguments;
    // "--" keeps a word that begins with a dash from being read as an option.
    return QStringLiteral("compadd%1 -- %2")
        .arg(argument.suffix.isEmpty() ? QString()
                                       : QStringLiteral(" -S '%1'").arg(argument.suffix),
             words.join(QLatin1Char(' ')));
}

// Writes one _arguments entry per option and one case arm per subcommand with something to
// complete. _arguments handles the options and sets $state for the subcommand or its arguments,
// and the case after it completes those.
QString zshScript(const CompletionWords &words)
{
    QStringList entries;
    for (const auto &option : options()) {
        // zsh reads each option's description between single quotes.
        const QString help =
            zshEscaped(optionSummary(option)).replace(QLatin1String("'"), QLatin1String("'\\''"));
        const Argument value = valueOf(option, words);
        // Stays empty for an option without a value, and its entry then ends after the
        // description.
        QString valueField;
        if (option.value != OptionValue::None) {
            const QString what =
                value.kind == ArgumentKind::Words
                    ? QStringLiteral("(%1)").arg(value.words.join(QLatin1Char(' ')))
                : value.kind == ArgumentKind::Nothing ? QStringLiteral(" ")
                                                      : zshAction(value);
            // The field reads message:action. With the colon put in front below, a required value
            // gives ":file:_files", while a value allowed only after "=" gets a second leading
            // colon, which marks it as optional.
            valueField = QStringLiteral("%1%2:%3").arg(
                option.value == OptionValue::AfterEqual ? QStringLiteral(":") : QString(),
                QString::fromLatin1(option.valueName).toLower(), what);
            valueField.prepend(QLatin1Char(':'));
        }
        // In an _arguments entry "=-" demands the value in the same word after "=", while "=" also
        // accepts it as the next word.
        const QString equal = option.value == OptionValue::AfterEqual ? QStringLiteral("=-")
                              : option.value == OptionValue::Required ? QStringLiteral("=")
                                                                      : QString();
        // A leading "*" lets the option be given more than once; zsh otherwise stops offering an
        // option that is already on the line.
        const QString repeat = option.id == OptionId::Sim ? QStringLiteral("*") : QString();
        // The shell expands '(-x --long)'{-x,--long}'[...]' into two entries, and the list in
        // parentheses withdraws both spellings once either is used. All fields go in with one
        // arg() call, so a "%" in the help stays as it is.
        if (*option.shortName)
            entries << QStringLiteral("'(%1 %2)'{%1,%2}'[%3]%4'")
                           .arg(QLatin1String(option.shortName), QLatin1String(option.name), help,
                                valueField);
        else
            entries << QStringLiteral("'%1%2%3[%4]%5'")
                           .arg(repeat, QLatin1String(option.name), equal, help, valueField);
    }
    // _describe expects "name:description" strings. The two lists are read by the same index, so
    // they must have equal lengths.
    QStringList described;
    for (qsizetype i = 0; i < words.commands.size(); ++i)
        described << quoted(
            QStringLiteral("%1:%2").arg(words.commands.at(i), words.summaries.at(i)));
    QString commandArms;
    for (const QString &command : words.commands) {
        const QList<Argument> arguments = argumentsOf(command, words);
        if (!completesAny(arguments))
            continue;
        // In the "argument" state $words starts at the subcommand, so CURRENT is 2 on its first
        // argument; taking 2 away gives the zero-based index that the arms use.
        commandArms +=
            QStringLiteral("        %1)\n          case $((CURRENT - 2)) in\n").arg(command);
        for (qsizetype i = 0; i < arguments.size(); ++i)
            if (arguments.at(i).kind != ArgumentKind::Nothing)
                commandArms +=
                    QStringLiteral("            %1) %2 ;;\n")
                        .arg(arguments.at(i).repeats ? QStringLiteral("*") : QString::number(i),
                             zshAction(arguments.at(i)));
        commandArms += QStringLiteral("          esac ;;\n");
    }

    QString script = QStringLiteral(R"(#compdef zt460rxctl
# zsh completion for zt460rxctl; made by 'zt460rxctl completions zsh' from the tool's own
# tables of subcommands, options, settings members and actions.

_zt460rxctl() {
  local curcontext=$curcontext state line
  local -a subcommands
  subcommands=(
    @DESCRIBED@
  )
  _arguments -C -s \
    @ENTRIES@ \
    '1: :->subcommand' \
    '*:: :->argument' && return 0
  case $state in
    subcommand)
      _describe -t subcommands subcommand subcommands ;;
    argument)
      case $words[1] in
@COMMAND_ARMS@      esac ;;
  esac
}

_zt460rxctl "$@"
)");
    // Each pair stands on its own line of the subcommands array.
    script.replace(QLatin1String("@DESCRIBED@"), described.join(QStringLiteral("\n    ")));
    // The entries are arguments of one _arguments command, so a backslash has to continue every
    // line; the template supplies the one after the last entry.
    script.replace(QLatin1String("@ENTRIES@"), entries.join(QStringLiteral(" \\\n    ")));
    script.replace(QLatin1String("@COMMAND_ARMS@"), commandArms);
    return script;
}

// --- fish ---------------------------------------------------------------------------------------

QString fishScript(const CompletionWords &words)
{
    // The count starts at -1 and the subcommand itself raises it to 0. So -1 means that no
    // subcommand has been typed, 0 that its first argument is due, and 1 the second. The closing
    // "complete -f" turns file names off, and the lines that want them turn them on again with -F.
    QString script = QStringLiteral(
        "# fish completion for zt460rxctl; made by 'zt460rxctl completions fish' from the\n"
        "# tool's own tables of subcommands, options, settings members and actions.\n\n"
        "# The number of words after the subcommand, options left out.\n"
        "function __zt460rxctl_count\n"
        "    set -l words (commandline -opc)\n"
        "    set -l count -1\n"
        "    set -l skip 0\n"
        "    for word in $words[2..-1]\n"
        "        if test $skip = 1\n"
        "            set skip 0\n"
        "        else if string match -qr -- '^(%1)$' $word\n"
        "            set skip 1\n"
        "        else if not string match -q -- '-*' $word\n"
        "            set count (math $count + 1)\n"
        "        end\n"
        "    end\n"
        "    echo $count\n"
        "end\n\n"
        "complete -c zt460rxctl -f\n");
    // These names form the pattern after which the function skips one word. "--name=value" is a
    // single word to fish and begins with a dash, so it is passed over without skipping the next.
    QStringList valued;
    for (const auto &option : options())
        if (option.value == OptionValue::Required)
            valued << QLatin1String(option.name);
    // Filled in before any other line is added, while the function's %1 is the only placeholder in
    // the text.
    script = script.arg(valued.join(QLatin1Char('|')));

    // The condition holds only until a subcommand is on the line, so subcommands are not offered
    // again as arguments.
    for (qsizetype i = 0; i < words.commands.size(); ++i)
        script += QStringLiteral("complete -c zt460rxctl -n 'test (__zt460rxctl_count) -eq -1' "
                                 "-a %1 -d %2\n")
                      .arg(words.commands.at(i), quoted(words.summaries.at(i)));
    for (const auto &option : options()) {
        QString line = QStringLiteral("complete -c zt460rxctl");
        // fish takes option names without their dashes: the offset drops one from the short name,
        // and the offset of 2 below drops "--" from the long one. The table's names must therefore
        // carry them.
        if (*option.shortName)
            line += QStringLiteral(" -s %1").arg(QLatin1String(option.shortName + 1));
        line += QStringLiteral(" -l %1").arg(QLatin1String(option.name + 2));
        const Argument value = valueOf(option, words);
        // Both forms make the value mandatory; -F allows file names again for files and folders,
        // and -x keeps them out. An option whose value is not required gets neither, so it can
        // stand alone.
        if (option.value == OptionValue::Required)
            line += value.kind == ArgumentKind::File || value.kind == ArgumentKind::Folder
                        ? QStringLiteral(" -r -F")
                        : QStringLiteral(" -x");
        if (value.kind == ArgumentKind::Words)
            line += QStringLiteral(" -a %1").arg(quoted(value.words.join(QLatin1Char(' '))));
        script += line + QStringLiteral(" -d %1\n").arg(quoted(optionSummary(option)));
    }
    for (const QString &command : words.commands) {
        const QList<Argument> arguments = argumentsOf(command, words);
        // No completesAny() test is needed here: each argument writes a line of its own, so a
        // subcommand with nothing to offer adds nothing.
        for (qsizetype i = 0; i < arguments.size(); ++i) {
            const Argument &argument = arguments.at(i);
            if (argument.kind == ArgumentKind::Nothing)
                continue;
            // A repeating argument is offered wherever its subcommand has been seen; others also
            // need the count to equal their index, so the argument at index 1 appears only once
            // one argument is complete.
            const QString where =
                argument.repeats ? QStringLiteral("__fish_seen_subcommand_from %1").arg(command)
                                 : QStringLiteral("__fish_seen_subcommand_from %1; and test "
                                                  "(__zt460rxctl_count) -eq %2")
                                       .arg(command)
                                       .arg(i);
            // The suffix becomes part of each word, so a member is offered as "dpi1_value=".
            QStringList offered;
            for (const QString &word : argument.words)
                offered << word + argument.suffix;
            script +=
                QStringLiteral("complete -c zt460rxctl -n %1 %2\n")
                    .arg(quoted(where),
                         argument.kind == ArgumentKind::File ||
                                 argument.kind == ArgumentKind::Folder
                             ? QStringLiteral("-F")
                             : QStringLiteral("-a %1").arg(quoted(offered.join(QLatin1Char(' ')))));
        }
    }
    return script;
}

/// The names of a vocabulary's entries that the resolver finds again, as one shell word each:
/// it ignores case and spaces, so "Ctrl + Z" is offered as "Ctrl+Z".
void addActions(const QList<KeyGroup> &groups, QStringList &names)
{
    // Names with other characters are left out, because the words go unescaped into a
    // double-quoted bash list, where a quote or "$" would change the script.
    static const QRegularExpression shellSafe(QStringLiteral("^[A-Za-z0-9_+.-]+$"));
    for (const auto &group : groups)
        for (const auto &entry : group.keycodes) {
            // A copy, since the spaces are removed in place. The test comes after that, so a name
            // is not refused for its spaces alone.
            QString name = entry.name;
            name.remove(QLatin1Char(' '));
            // The first of several equal names is kept, so the order of the groups, and of the
            // calls in completionWords(), sets the order of the list.
            if (shellSafe.match(name).hasMatch() && !names.contains(name))
                names << name;
        }
}

} // namespace

// These names have to match the comparisons in completionScript(); a shell listed here without a
// branch there would get an empty script.
QStringList completionShells()
{
    return {QStringLiteral("bash"), QStringLiteral("zsh"), QStringLiteral("fish")};
}

CompletionWords completionWords()
{
    CompletionWords words;
    for (const auto &command : commands()) {
        words.commands << QLatin1String(command.name);
        words.summaries << QLatin1String(command.summary);
    }
    // "help" is not taken from commands(), so it is added by hand, with a summary beside it to
    // keep the two lists the same length.
    words.commands << QStringLiteral("help");
    words.summaries << QStringLiteral("Show the help, or the help of one subcommand");
    // Only whether settingRange() returns a range matters here, not the range itself: members
    // without one are not offered.
    for (const auto &member : DeviceSettings::members())
        if (settingRange(QLatin1String(member.name), DpiLimits{}, 6))
            words.members << QLatin1String(member.name);
    // When loading fails the action names stay empty, which completionScript() takes as its sign
    // to give up; the other lists are filled all the same.
    if (const auto vocabulary = KeyVocabulary::load(AssetStore())) {
        addActions(vocabulary->systemKey(), words.actions);
        addActions(vocabulary->keyboard(), words.actions);
        addActions(vocabulary->other(), words.actions);
    }
    words.simKeys = SimOptions::knownKeys();
    return words;
}

QString completionScript(const QString &shell)
{
    const CompletionWords words = completionWords();
    // Without action names no script is made for any shell, rather than one that silently offers
    // nothing for them.
    if (words.actions.isEmpty())
        return {};
    if (shell == QLatin1String("bash"))
        return bashScript(words);
    if (shell == QLatin1String("zsh"))
        return zshScript(words);
    if (shell == QLatin1String("fish"))
        return fishScript(words);
    // An unknown shell name gives the same empty result as unreadable vocabularies, so a caller
    // that must tell them apart has to check the name against completionShells() first.
    return {};
}

} // namespace zt::cli
