// SPDX-License-Identifier: GPL-3.0-or-later
// The configuration subcommands: the state store's configuration operations, which hold the
// rules of the window's configuration list, with its messages.

#include "cli/console.h"
#include "cli/controller.h"
#include "i18n/language_service.h"
#include "state/state_store.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QSaveFile>

namespace zt::cli {

namespace {

/// Up to `limit` bytes of `device`; a pipe may hand them over in several pieces.
QByteArray readAtMost(QIODevice &device, qint64 limit)
{
    QByteArray text;
    while (text.size() < limit) {
        // Only the remaining bytes are asked for, so the result never exceeds the limit: with a
        // limit of 100 and 60 bytes read, the next call asks for 40.
        const QByteArray piece = device.read(limit - text.size());
        // An empty piece alone does not end the reading, since a pipe may have nothing ready yet.
        // The wait has no time limit, and the loop stops once the end is reached or the wait
        // fails.
        if (piece.isEmpty() && (device.atEnd() || !device.waitForReadyRead(-1)))
            break;
        text += piece;
    }
    return text;
}

} // namespace

int Controller::cmdProfiles()
{
    // As the window's list does when it is first shown.
    m_store->normalizeOnboardNames();
    // The list is read after the names have been put in order, so the rows show the result of that
    // call.
    const QList<Profile> &list = m_store->profile()->profiles();
    // The configuration being edited can differ from the one in use, so each row carries two
    // separate marks. JSON likewise keeps active and editing apart.
    const int editing = m_store->profileIndex();
    if (m_console->json()) {
        QJsonArray rows;
        for (int i = 0; i < list.size(); ++i)
            rows.append(QJsonObject{{QStringLiteral("position"), i},
                                    {QStringLiteral("name"), list.at(i).name},
                                    {QStringLiteral("displayName"), profileLabel(i)},
                                    {QStringLiteral("active"), list.at(i).active},
                                    {QStringLiteral("editing"), i == editing}});
        m_console->document(QJsonObject{{QStringLiteral("deviceName"), m_store->deviceName()},
                                        {QStringLiteral("profileIndex"), editing},
                                        {QStringLiteral("profiles"), rows}});
        return EXIT_OK;
    }
    m_console->line(QStringLiteral("    N  NAME"));
    // The first two columns hold the marks: a configuration that is both in use and edited starts
    // with "*>", any other has a blank for each missing mark. The label is filled in last, so a
    // percent sign in it cannot be mistaken for a placeholder.
    for (int i = 0; i < list.size(); ++i)
        m_console->line(QStringLiteral("%1%2  %3  %4")
                            .arg(list.at(i).active ? QLatin1Char('*') : QLatin1Char(' '))
                            .arg(i == editing ? QLatin1Char('>') : QLatin1Char(' '))
                            .arg(i)
                            .arg(profileLabel(i)));
    m_console->line(QStringLiteral("\n* in use   > edited by this run (the one in use, or "
                                   "--profile N)   %1 of %2 configurations")
                        .arg(list.size())
                        .arg(ProfileStore::MaxProfiles));
    return EXIT_OK;
}

int Controller::cmdProfileExport()
{
    const auto n = profilePosition(m_options.arguments.at(0));
    if (!n)
        return EXIT_USAGE;
    const QString path = m_options.arguments.at(1);
    const QByteArray text = m_store->exportProfile(*n);
    // A dash sends the configuration to standard output and returns at once. No message and no
    // JSON document follow, so the output can be piped on as it is. The newline is added only
    // here, not in a file.
    if (path == QLatin1String("-")) {
        m_console->raw(text + '\n');
        return EXIT_OK;
    }
    // QSaveFile writes to a temporary file and puts it in place on commit. If any step below
    // fails, a file already at that path keeps its old content.
    QSaveFile file(path);
    // The flush is checked on its own: a full disk shows there, and the commit does not say so.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.flush() ||
        !file.commit())
        return fail(EXIT_FAILED, {QStringLiteral("exportFailed"),
                                  {tr(QStringLiteral("exportFail")), QDir::toNativeSeparators(path),
                                   file.errorString()}});
    if (m_console->json())
        m_console->document(QJsonObject{{QStringLiteral("position"), *n},
                                        {QStringLiteral("path"), QDir::toNativeSeparators(path)}});
    else
        m_console->line(
            say({QStringLiteral("exported"),
                 {QString::number(*n), profileLabel(*n), QDir::toNativeSeparators(path)}}));
    return EXIT_OK;
}

int Controller::cmdProfileImport()
{
    const bool fromInput = m_options.arguments.at(0) == QLatin1String("-");
    // This text is only for messages: it is either the wording for standard input or the path with
    // native separators. The file itself is opened with the argument as it was typed.
    const QString path = fromInput ? say({QStringLiteral("standardInput"), {}})
                                   : QDir::toNativeSeparators(m_options.arguments.at(0));
    QFile file;
    // The comma expression sets the file name before it opens the file, so both sources give one
    // result to test. Standard input goes through the same QFile and is read the same way
    // afterwards.
    const bool opened =
        fromInput ? file.open(stdin, QIODevice::ReadOnly)
                  : (file.setFileName(m_options.arguments.at(0)), file.open(QIODevice::ReadOnly));
    if (!opened)
        return fail(EXIT_FAILED, {QStringLiteral("cannotRead"), {path, file.errorString()}});
    // One byte more than the limit tells a file that is too large from one that just fits.
    const QByteArray text = readAtMost(file, ProfileStore::MaxImportSize + 1);
    const QString importFail = tr(QStringLiteral("importFail"));
    QString name;
    QStringList warnings;
    // The store judges the content and fills in the name and the warnings. A text over the limit
    // is passed on too, still holding the one extra byte, and the size is looked at only if the
    // import is refused.
    const OperationResult imported = m_store->importProfile(text, &name, &warnings);
    if (!imported) {
        // The list hands its reason as a text of its own; the size limit is the tool's to say.
        const auto refusal = [&]() -> Message {
            const QString shown = tr(imported.messageKey);
            // The rules with a message of their own are tested first and the size only after them.
            // An oversized file that broke the maxLimit rule is thus reported for the full list,
            // not for its size.
            if (imported.broke(QStringLiteral("emptyFile")))
                return {QStringLiteral("importEmpty"), {importFail, path}};
            if (imported.broke(QStringLiteral("errorType")))
                return {QStringLiteral("importErrorType"), {shown, path}};
            if (imported.broke(QStringLiteral("maxLimit")))
                return {QStringLiteral("importMaxLimit"),
                        {importFail, shown, QString::number(ProfileStore::MaxProfiles)}};
            // The read stopped one byte past the limit, so a longer text here means that the file
            // was cut off, and its size is named as the reason.
            if (text.size() > ProfileStore::MaxImportSize)
                return {QStringLiteral("importTooLarge"), {importFail, shown, path}};
            return {QStringLiteral("importFailType"), {importFail, shown, path, imported.detail}};
        };
        return report(imported, refusal());
    }
    // Values the product's panels would not set are taken, and the user is told which.
    for (const QString &warning : std::as_const(warnings))
        m_console->note(warning);
    const int position = imported.position;
    if (m_console->json())
        m_console->document(
            QJsonObject{{QStringLiteral("position"), position}, {QStringLiteral("name"), name}});
    else
        m_console->line(
            say({QStringLiteral("imported"),
                 {tr(QStringLiteral("importSuccess")), QString::number(position), display(name)}}));
    return EXIT_OK;
}

QCoro::Task<int> Controller::cmdProfileSwitch()
{
    const auto n = profilePosition(m_options.arguments.at(0));
    if (!n)
        co_return EXIT_USAGE;
    // Only the alreadyActive rule is looked at here, before the mouse is needed: choosing the
    // configuration in use succeeds without a write and without an answer. Any other refusal is
    // left to switchProfile() below.
    if (m_store->checkSwitchProfile(*n).broke(QStringLiteral("alreadyActive"))) {
        m_console->line(
            say({QStringLiteral("alreadyInUse"), {QString::number(*n), profileLabel(*n)}}));
        if (m_console->json())
            m_console->document(
                QJsonObject{{QStringLiteral("position"), *n}, {QStringLiteral("written"), false}});
        co_return EXIT_OK;
    }
    // From here on a real switch is wanted, so the mouse has to answer. JSON tells the two
    // successful endings apart by written, which is false above and true below.
    if (const int status = requireAnswer(); status != EXIT_OK)
        co_return status;
    auto switching = m_store->switchProfile(*n);
    if (const OperationResult switched = co_await switching; !switched.ok())
        co_return report(switched);
    if (m_console->json())
        m_console->document(
            QJsonObject{{QStringLiteral("position"), *n}, {QStringLiteral("written"), true}});
    else
        m_console->line(say({QStringLiteral("switched"), {QString::number(*n), profileLabel(*n)}}));
    co_return EXIT_OK;
}

int Controller::cmdProfileCreate()
{
    const QString name = m_options.arguments.at(0);
    // No answer from the mouse is asked for, here or in the rename and delete commands. On success
    // the result carries the position of the new configuration, and the output names the one being
    // edited as its source.
    const OperationResult created = m_store->createProfile(name);
    // A full list is reported with the highest number allowed. Every other refusal is worded as a
    // refused name, with the text of the rule that was broken.
    if (!created)
        return report(
            created,
            created.broke(QStringLiteral("maxLimit"))
                ? Message{QStringLiteral("createMaxLimit"),
                          {tr(created.messageKey), QString::number(ProfileStore::MaxProfiles)}}
                : Message{QStringLiteral("nameRefused"), {tr(created.messageKey)}});
    if (m_console->json())
        m_console->document(QJsonObject{{QStringLiteral("position"), created.position},
                                        {QStringLiteral("name"), name},
                                        {QStringLiteral("source"), m_store->profileIndex()}});
    else
        m_console->line(
            say({QStringLiteral("created"),
                 {tr(QStringLiteral("createSuccess")), QString::number(created.position), name,
                  QString::number(m_store->profileIndex())}}));
    return EXIT_OK;
}

int Controller::cmdProfileRename()
{
    const auto n = profilePosition(m_options.arguments.at(0));
    if (!n)
        return EXIT_USAGE;
    const QString name = m_options.arguments.at(1);
    const OperationResult renamed = m_store->renameProfile(*n, name);
    // An onBoard refusal concerns the configuration itself and has a message without values. The
    // rest are put down to the name, as when creating one.
    if (!renamed)
        return report(renamed,
                      renamed.broke(QStringLiteral("onBoard"))
                          ? Message{QStringLiteral("onBoardRename"), {}}
                          : Message{QStringLiteral("nameRefused"), {tr(renamed.messageKey)}});
    if (m_console->json())
        m_console->document(
            QJsonObject{{QStringLiteral("position"), *n}, {QStringLiteral("name"), name}});
    else
        m_console->line(say({QStringLiteral("renamed"),
                             {tr(QStringLiteral("succeededRename")), QString::number(*n), name}}));
    return EXIT_OK;
}

int Controller::cmdProfileDelete()
{
    const auto n = profilePosition(m_options.arguments.at(0));
    if (!n)
        return EXIT_USAGE;
    // The label is fetched before the delete, because afterwards this position may belong to
    // another configuration or to none. Both output forms still need it.
    const QString label = profileLabel(*n);
    const OperationResult deleted = m_store->deleteProfile(*n);
    if (!deleted) {
        // This stays empty for a rule other than the two below, and report() then has only the
        // result itself to go by.
        std::optional<Message> refusal;
        if (deleted.broke(QStringLiteral("onBoard")))
            refusal = Message{QStringLiteral("onBoardDelete"), {}};
        else if (deleted.broke(QStringLiteral("inUse")))
            refusal = Message{QStringLiteral("inUseDelete"), {tr(deleted.messageKey)}};
        return report(deleted, refusal);
    }
    if (m_console->json())
        m_console->document(
            QJsonObject{{QStringLiteral("position"), *n}, {QStringLiteral("name"), label}});
    else
        m_console->line(say({QStringLiteral("deleted"),
                             {tr(QStringLiteral("deleteSuccess")), QString::number(*n), label}}));
    return EXIT_OK;
}

} // namespace zt::cli
