// SPDX-License-Identifier: GPL-3.0-or-later
// The subcommands of the applications linked to configurations: the state store's link
// operations, which change the stored list the window follows. None of them switches the mouse.

#include "cli/console.h"
#include "cli/controller.h"
#include "i18n/language_service.h"
#include "state/state_store.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>

namespace zt::cli {

namespace {

// Implements the subcommands that list, add and delete the links between applications and
// configurations and set the default configuration. The add and delete commands first put the
// application text into one form with ruleApplication(), so that both search for the same
// spelling. Each changing command reads what it needs from the present list, calls one link
// operation of the store and hands a failure to report(). After a success it prints either one
// JSON document or a translated line, and returns an exit status.
constexpr qsizetype NAME_WIDTH = 22;

/// The position of the configuration for applications without a link; -1 when none is.
int followDefaultPosition(const QList<Profile> &list)
{
    // The first flagged configuration wins, so a second flag further down the list has no effect
    // on the output.
    for (int i = 0; i < list.size(); ++i)
        if (list.at(i).followDefault)
            return i;
    // An empty list ends here too. cmdRules() tests for a negative value and then shows "last".
    return -1;
}

} // namespace

QString Controller::ruleApplication(const QString &text)
{
    // The trimmed text is kept apart from the converted path because the early return below gives
    // back the user's own separators.
    const QString trimmed = text.trimmed();
    const QString path = QDir::fromNativeSeparators(trimmed);
    // Plain names and absolute paths stay as typed. Only a relative path depends on the folder the
    // tool runs in, so it alone has to be resolved.
    if (!LinkedApplication::isPathText(trimmed) || QDir::isAbsolutePath(path))
        return trimmed;
    // Run in /usr/games/bin, "../quake" becomes "/usr/games/quake". The disk is not consulted, so
    // the file need not exist.
    return QDir::toNativeSeparators(QDir::cleanPath(QDir::current().absoluteFilePath(path)));
}

int Controller::cmdRules()
{
    // Comes before the names are read, so that the table and the JSON rows show the names it
    // leaves behind.
    m_store->normalizeOnboardNames();
    const QList<Profile> &list = m_store->profile()->profiles();
    const int fallback = followDefaultPosition(list);
    if (m_console->json()) {
        QJsonArray rows;
        for (int i = 0; i < list.size(); ++i) {
            QJsonArray applications;
            for (const LinkedApplication &a : list.at(i).applications)
                applications.append(a.application);
            // followDefault compares with the position found above instead of copying the stored
            // flag, so at most one row is true.
            rows.append(QJsonObject{{QStringLiteral("position"), i},
                                    {QStringLiteral("name"), list.at(i).name},
                                    {QStringLiteral("displayName"), profileLabel(i)},
                                    {QStringLiteral("followDefault"), i == fallback},
                                    {QStringLiteral("applications"), applications}});
        }
        // followDefault is a number or the string "last", so a reader of the JSON has to accept
        // both types.
        m_console->document(
            QJsonObject{{QStringLiteral("deviceName"), m_store->deviceName()},
                        {QStringLiteral("followDefault"),
                         fallback < 0 ? QJsonValue(QStringLiteral("last")) : QJsonValue(fallback)},
                        {QStringLiteral("profiles"), rows}});
        return EXIT_OK;
    }
    m_console->line(QStringLiteral("   N  %1 APPLICATIONS")
                        .arg(QStringLiteral("NAME").leftJustified(NAME_WIDTH)));
    for (int i = 0; i < list.size(); ++i) {
        const QList<LinkedApplication> &linked = list.at(i).applications;
        // The mark stands in column 0, the position in column 3 and the name from column 6, as in
        // the heading. The label is inserted last, so a "%1" inside a name is not replaced. A
        // label longer than NAME_WIDTH is not cut but moves the applications to the right.
        const QString head = QStringLiteral("%1  %2  %3 ")
                                 .arg(i == fallback ? QLatin1Char('D') : QLatin1Char(' '))
                                 .arg(i)
                                 .arg(profileLabel(i).leftJustified(NAME_WIDTH));
        // The first application shares the row with the name. The loop below starts at 1 and
        // indents by the real length of the head, so the others line up even after a long name.
        m_console->line(head +
                        (linked.isEmpty() ? QStringLiteral("-") : linked.first().application));
        // One application a line: a path may hold commas and spaces.
        for (qsizetype k = 1; k < linked.size(); ++k)
            m_console->line(QString(head.size(), QLatin1Char(' ')) + linked.at(k).application);
    }
    if (fallback < 0)
        m_console->line(QStringLiteral("\nApplications without a link leave the configuration in "
                                       "use (last); 'rule-default N' names one."));
    else
        m_console->line(QStringLiteral("\nD used for applications without a link; 'rule-default "
                                       "last' keeps the configuration in use instead."));
    return EXIT_OK;
}

int Controller::cmdRuleAdd()
{
    const QString application = ruleApplication(m_options.arguments.at(0));
    // A position that is not accepted ends the command before the store is changed.
    const auto n = profilePosition(m_options.arguments.at(1));
    if (!n)
        return EXIT_USAGE;
    // Has to be read before linking, which changes the list: afterwards the search would no longer
    // find the earlier configuration. The same holds for its label.
    const int before = ProfileStore::linkedPosition(m_store->profile()->profiles(), application);
    const QString beforeLabel = before >= 0 ? profileLabel(before) : QString();
    const OperationResult linked = m_store->linkApplication(*n, application);
    // A refusal is wrapped in the text that adds that nothing was changed; other failures go to
    // report() without a text of their own.
    if (!linked)
        return report(linked, linked.is(OperationResult::Kind::Refused)
                                  ? std::optional(Message{QStringLiteral("nameRefused"),
                                                          {linked.message(m_language.get())}})
                                  : std::nullopt);
    // Moving a link from 0 to 1 gives the note; linking again to the same configuration does not.
    // With JSON, the field "before" carries this instead.
    if (before >= 0 && before != *n && !m_console->json())
        m_console->note(say(
            {QStringLiteral("ruleMoved"), {application, QString::number(before), beforeLabel}}));
    if (m_console->json())
        m_console->document(QJsonObject{{QStringLiteral("position"), *n},
                                        {QStringLiteral("application"), application},
                                        {QStringLiteral("before"), before}});
    else
        m_console->line(say(
            {QStringLiteral("ruleAdded"), {application, QString::number(*n), profileLabel(*n)}}));
    return EXIT_OK;
}

int Controller::cmdRuleDelete()
{
    const QString application = ruleApplication(m_options.arguments.at(0));
    // Looked up before unlinking, as the link is gone afterwards. Only the JSON answer uses it.
    const int before = ProfileStore::linkedPosition(m_store->profile()->profiles(), application);
    const OperationResult unlinked = m_store->unlinkApplication(application);
    if (!unlinked)
        return report(unlinked, unlinked.is(OperationResult::Kind::Refused)
                                    ? std::optional(Message{QStringLiteral("ruleNotFound"),
                                                            {unlinked.message(m_language.get())}})
                                    : std::nullopt);
    if (m_console->json())
        m_console->document(QJsonObject{{QStringLiteral("application"), application},
                                        {QStringLiteral("position"), before}});
    else
        m_console->line(say({QStringLiteral("ruleDeleted"), {application}}));
    return EXIT_OK;
}

int Controller::cmdRuleDefault()
{
    const QString text = m_options.arguments.at(0);
    const bool last = text.compare(QLatin1String("last"), Qt::CaseInsensitive) == 0;
    // -1 stands for "last" and reaches setFollowDefault() unchanged when the block below is
    // skipped.
    int position = -1;
    if (!last) {
        bool ok = false;
        position = text.toInt(&ok, 10);
        const int count = int(m_store->profile()->profiles().size());
        // ok is needed because toInt() gives 0 for "abc", which would pass as a position. With
        // three configurations 0 to 2 are accepted, and the message for 3 names 2 as the highest.
        // A typed -1 is refused, so only the word selects "last".
        if (!ok || position < 0 || position >= count)
            return fail(EXIT_USAGE,
                        {QStringLiteral("badRuleDefault"), {text, QString::number(count - 1)}});
    }
    const OperationResult set = m_store->setFollowDefault(position);
    if (!set)
        return report(set);
    // Uses the same number or "last" form as the followDefault field of cmdRules().
    if (m_console->json())
        m_console->document(
            QJsonObject{{QStringLiteral("followDefault"),
                         last ? QJsonValue(QStringLiteral("last")) : QJsonValue(position)}});
    else if (last)
        m_console->line(say({QStringLiteral("ruleDefaultLast"), {}}));
    else
        m_console->line(say({QStringLiteral("ruleDefaultSet"),
                             {QString::number(position), profileLabel(position)}}));
    return EXIT_OK;
}

} // namespace zt::cli
