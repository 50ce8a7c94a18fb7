// SPDX-License-Identifier: GPL-3.0-or-later
// The settings, button and macro subcommands: each write goes through the state store's
// operations, the way the window's panels make it.

#include "buttons/button_table.h"
#include "buttons/key_vocabulary.h"
#include "buttons/macro_store.h"
#include "cli/action_resolver.h"
#include "cli/console.h"
#include "cli/controller.h"
#include "cli/setting_description.h"
#include "i18n/language_service.h"
#include "protocol/mouse_device.h"
#include "protocol/settings_edit.h"
#include "state/state_store.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

namespace zt::cli {

namespace {

QString bytesOf(const ButtonAction &a)
{
    // The type and its three codes are joined as decimal numbers in that order, so a type of 2
    // with codes 5, 0 and 1 reads 2:5:0:1. The button listing and the line printed after an
    // assignment both use this form.
    return QStringLiteral("%1:%2:%3:%4").arg(a.type).arg(a.code1).arg(a.code2).arg(a.code3);
}

QString loopModeKey(int mode)
{
    // The table is searched in order and the name key of the first entry with this mode is
    // returned. A mode it does not list, such as -1, falls through to the empty string below, so a
    // caller must be ready for an empty key.
    for (const auto &info : MacroLoopMode::All)
        if (info.mode == mode)
            return QLatin1String(info.nameKey);
    return {};
}

/// The message for a refused macro save, from the rule it broke; `which` names the file (and
/// the macro in it), `mode` the macro's loop mode, `version` the mouse's firmware.
Message macroRefusal(const OperationResult &result, const QString &which, int mode,
                     const QString &version)
{
    if (result.broke(QStringLiteral("macroName")))
        return {QStringLiteral("macroName"), {which, QString::number(Macro::MaxNameLength)}};
    if (result.broke(QStringLiteral("macroLoopMode")))
        return {QStringLiteral("macroLoopMode"), {which, QString::number(mode)}};
    if (result.broke(QStringLiteral("macroLoopMode4")))
        return {QStringLiteral("macroLoopMode4"), {which, version}};
    if (result.broke(QStringLiteral("macroTooLarge")))
        return {QStringLiteral("macroTooLarge"), {which, QString::number(Macro::MaxCount)}};
    // A result that broke none of the rules above still gets a message, built from the detail the
    // operation gave. A new macro rule therefore reaches the user in that general form until it
    // has a branch of its own here.
    return {QStringLiteral("settingRefused"), {result.detail}};
}

} // namespace

int Controller::cmdSettings()
{
    // This has to come first: the settings record below is an optional that is dereferenced
    // without a check. Any status other than EXIT_OK is handed back as the exit code of the
    // command.
    if (const int status = requireAnswer(); status != EXIT_OK)
        return status;
    const DeviceSettings &record = *m_store->mouseConfigInfo();
    if (m_console->json()) {
        m_console->document(record.toJson());
        return EXIT_OK;
    }
    for (const auto &member : DeviceSettings::members()) {
        const auto value = record.*(member.field);
        // A setting without a value is left out of the text listing. The test asks whether a value
        // is present, not what it is, so a setting of 0 is still printed.
        if (!value)
            continue;
        const QString name = QLatin1String(member.name);
        // Padding never cuts text, so a name longer than 16 characters pushes the rest of its row
        // to the right. The final trim removes the blanks that remain when a setting has no
        // description. All three texts go in with one call, so a percent sign in the description
        // is not taken for a placeholder.
        m_console->line(QStringLiteral("%1 %2 %3")
                            .arg(name.leftJustified(16), QString::number(*value).leftJustified(6),
                                 describeSetting(name, *value))
                            .trimmed());
    }
    return EXIT_OK;
}

QCoro::Task<int> Controller::cmdSet()
{
    if (const int status = requireAnswer(); status != EXIT_OK)
        co_return status;
    // The parser gets the present settings together with all the arguments and returns one record,
    // so several edits go out as a single write. If it returns none, the command ends with the
    // usage code and nothing is written.
    QString error;
    // The text is read here; whether the values keep their ranges is the operation's rule.
    const auto record =
        parseSettingsEdits(*m_store->mouseConfigInfo(), m_options.arguments, &error);
    // The parser hands its reason as a text of its own.
    if (!record)
        co_return fail(EXIT_USAGE, {QStringLiteral("settingRefused"), {error}});
    auto write = m_store->applyMouseConfig(*record);
    const OperationResult written = co_await write;
    if (!written)
        co_return report(written, Message{QStringLiteral("settingRefused"), {written.detail}});
    // This picks the wording after a successful write: setDone when edits go to the mouse,
    // setStored when they do not. JSON carries the same fact as writtenToMouse, and takes its
    // settings from the store again instead of from the parsed record.
    const bool toMouse = m_store->editsGoToMouse();
    if (m_console->json()) {
        m_console->document(
            QJsonObject{{QStringLiteral("profileIndex"), m_store->profileIndex()},
                        {QStringLiteral("writtenToMouse"), toMouse},
                        {QStringLiteral("settings"), m_store->mouseConfigInfo()->toJson()}});
        co_return EXIT_OK;
    }
    m_console->line(
        say({toMouse ? QStringLiteral("setDone") : QStringLiteral("setStored"),
             {m_options.arguments.join(QLatin1Char(' ')), QString::number(m_store->profileIndex()),
              profileLabel(m_store->profileIndex())}}));
    co_return EXIT_OK;
}

int Controller::cmdButtons()
{
    if (const int status = requireAnswer(); status != EXIT_OK)
        return status;
    const ButtonTable &table = m_store->mouseKeys();
    // The factory table supplies the name of each button: the label of the factory action in row i
    // heads row i of the current table. Where the factory table is shorter, JSON leaves the button
    // member out and the text listing shows a blank column.
    const ButtonTable factory = m_store->factoryKeys();
    // A literal label is shown exactly as it is stored, while the others go through display()
    // first. Both output forms use this helper, so they agree on the labels.
    const auto labelOf = [this](const ButtonActionRecord &r) {
        return r.labelIsLiteral() ? r.keyName : display(r.keyName);
    };
    if (m_console->json()) {
        QJsonArray list;
        for (int i = 0; i < table.size(); ++i) {
            QJsonObject record = table.at(i).toJson();
            record.insert(QStringLiteral("label"), labelOf(table.at(i)));
            if (i < factory.size())
                record.insert(QStringLiteral("button"), labelOf(factory.at(i)));
            // The comparison goes by the slot index held in the record, not by the row number i,
            // so it does not depend on the order of the table.
            record.insert(QStringLiteral("factory"),
                          ButtonSlots::isFactoryAction(table.at(i).index, table.at(i).action()));
            list.append(record);
        }
        m_console->document(QJsonObject{{QStringLiteral("buttons"), list}});
        return EXIT_OK;
    }
    // The widths of 4, 20 and 24 must match those of the rows below, or the headings no longer
    // stand over their columns. SLOT is itself four characters wide and needs no padding.
    m_console->line(QStringLiteral("SLOT %1 %2 %3")
                        .arg(QStringLiteral("BUTTON").leftJustified(20),
                             QStringLiteral("ACTION").leftJustified(24), QStringLiteral("BYTES")));
    for (int i = 0; i < table.size(); ++i) {
        const auto &r = table.at(i);
        const QString button = i < factory.size() ? labelOf(factory.at(i)) : QString();
        m_console->line(QStringLiteral("%1 %2 %3 %4")
                            .arg(QString::number(r.index).leftJustified(4),
                                 button.leftJustified(20), labelOf(r).leftJustified(24),
                                 bytesOf(r.action())));
    }
    return EXIT_OK;
}

QCoro::Task<int> Controller::cmdAssign()
{
    // The slot is checked before the mouse is asked for, so a mistyped slot ends with the usage
    // code even when no mouse answers.
    const auto target = slot(m_options.arguments.at(0));
    if (!target)
        co_return EXIT_USAGE;
    if (const int status = requireAnswer(); status != EXIT_OK)
        co_return status;

    QString loadError;
    // Assets that cannot be read give EXIT_FAILED, not EXIT_USAGE, because the arguments are not
    // to blame. The resolver below dereferences the vocabulary, so it may only be built after this
    // check.
    const auto vocabulary = KeyVocabulary::load(m_assets, &loadError);
    if (!vocabulary)
        co_return fail(EXIT_FAILED, {QStringLiteral("vocabulariesUnreadable"), {loadError}});
    const ActionResolver resolver(
        *vocabulary, [this](const QString &key) { return tr(key); }, m_store->macro()->macroList(),
        [this](const ButtonAction &a) { return m_store->actionLabel(a); });
    // On failure the resolver fills this with a finished message, which is passed on as it stands
    // with the usage code. On success the result holds both the key name and the action, and
    // changeButton() needs the two together.
    Message error;
    const auto action = resolver.resolve(m_options.arguments.at(1), &error);
    if (!action)
        co_return fail(EXIT_USAGE, error);

    auto change = m_store->changeButton(*target, action->keyName, action->action);
    const OperationResult changed = co_await change;
    // A refusal under the leftButton rule is reported without a message from here, leaving the
    // wording to report(). Any other failure adds buttonNotChanged with the slot number.
    if (!changed)
        co_return report(changed, changed.broke(QStringLiteral("leftButton"))
                                      ? std::nullopt
                                      : std::optional<Message>({QStringLiteral("buttonNotChanged"),
                                                                {QString::number(*target)}}));
    // The key name of a macro action is shown untouched, since passing it through display() could
    // turn it into another text. Other key names are put through display() for the user.
    const QString shown =
        action->action.type == ButtonActionType::Macro ? action->keyName : display(action->keyName);
    // Called after the write has succeeded and before the output splits, so it applies to JSON and
    // text runs alike.
    noteStoredOnly();
    if (m_console->json()) {
        m_console->document(
            QJsonObject{{QStringLiteral("profileIndex"), m_store->profileIndex()},
                        {QStringLiteral("button"), m_store->mouseKeys().at(*target).toJson()},
                        {QStringLiteral("label"), shown}});
        co_return EXIT_OK;
    }
    m_console->line(say({QStringLiteral("assignDone"),
                         {QString::number(*target), shown, bytesOf(action->action)}}));
    co_return EXIT_OK;
}

QCoro::Task<int> Controller::cmdResetButtons()
{
    // An empty target means every button, which is why a bad argument must leave at once. If a
    // failed slot() fell through, the empty result would reset the whole table instead of one
    // button.
    std::optional<int> target;
    if (!m_options.arguments.isEmpty()) {
        target = slot(m_options.arguments.at(0));
        if (!target)
            co_return EXIT_USAGE;
    }
    if (const int status = requireAnswer(); status != EXIT_OK)
        co_return status;
    auto reset = target ? m_store->resetSingleKey(*target) : m_store->resetAllMouseKeys();
    if (const OperationResult done = co_await reset; !done.ok())
        co_return report(done);
    noteStoredOnly();
    if (m_console->json()) {
        // JSON holds the full button table even when a single slot was reset, read from the store
        // after the operation is done.
        m_console->document(
            QJsonObject{{QStringLiteral("profileIndex"), m_store->profileIndex()},
                        {QStringLiteral("buttons"), buttonTableToJson(m_store->mouseKeys())}});
        co_return EXIT_OK;
    }
    m_console->line(target ? say({QStringLiteral("resetOneDone"), {QString::number(*target)}})
                           : say({QStringLiteral("resetAllDone"), {}}));
    co_return EXIT_OK;
}

// --- macros ------------------------------------------------------------------------------------

int Controller::cmdMacros()
{
    // The list comes from the store with no requireAnswer() before it, so macros can be listed
    // while the mouse is not answering.
    const QList<Macro> &list = m_store->macro()->macroList();
    if (m_console->json()) {
        m_console->document(QJsonObject{{QStringLiteral("macros"), macroListToJson(list)}});
        return EXIT_OK;
    }
    // This test stands after the JSON branch on purpose: a script gets an empty array, and only
    // the text output replaces the table with a sentence.
    if (list.isEmpty()) {
        m_console->line(say({QStringLiteral("noMacroStoredFor"), {m_store->deviceName()}}));
        return EXIT_OK;
    }
    m_console->line(QStringLiteral("K  %1 %2 STEPS")
                        .arg(QStringLiteral("NAME").leftJustified(20),
                             QStringLiteral("LOOP MODE").leftJustified(36)));
    // The number k in the first column is the position that cmdMacroDelete() takes as its
    // argument, counted from 0. Both index the same list, so the two must keep the same order.
    for (int k = 0; k < list.size(); ++k) {
        const Macro &m = list.at(k);
        m_console->line(QStringLiteral("%1 %2 %3 %4")
                            .arg(QString::number(k).leftJustified(2), m.name.leftJustified(20),
                                 tr(loopModeKey(m.type)).leftJustified(36))
                            .arg(m.actions.size()));
    }
    return EXIT_OK;
}

QCoro::Task<int> Controller::cmdMacroAdd()
{
    const QString path = m_options.arguments.at(0);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        co_return fail(EXIT_FAILED, {QStringLiteral("cannotRead"), {path, file.errorString()}});
    // Reading stops one byte past 1 MiB, so a huge file is never loaded whole. A file of exactly
    // 1048576 bytes passes the test below, and one of 1048577 bytes or more is refused.
    const QByteArray text = file.read(1024 * 1024 + 1);
    if (text.size() > 1024 * 1024)
        co_return fail(EXIT_FAILED, {QStringLiteral("macroFileTooLarge"), {path}});
    // A byte order mark is skipped; the brackets let a bare value (null, 0) parse, so that the
    // tool says it is no macro record instead of no JSON.
    const qsizetype mark = text.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson("[" + text.sliced(mark) + "]", &parseError);
    // With the added brackets an empty file parses as an empty array and "1,2" as two elements, so
    // the size test catches what the parser accepts. The reported offset is moved back to the
    // file: one less for the bracket, plus the length of the mark. An error at 5 becomes 4, or 7
    // after a three-byte mark, and an offset of 0 does not turn negative.
    if (parseError.error != QJsonParseError::NoError || doc.array().size() != 1)
        co_return fail(EXIT_FAILED, {QStringLiteral("macroNotJson"),
                                     {path, parseError.errorString(),
                                      QString::number(std::max(0, parseError.offset - 1) + mark)}});
    const QJsonValue value = doc.array().at(0);
    // A JSON document can hold only an array or an object, so a bare value is wrapped in an array
    // to be written out and the brackets are then cut off: null becomes [null], then null] and at
    // last null.
    if (!value.isArray() && !value.isObject())
        co_return fail(
            EXIT_FAILED,
            {QStringLiteral("noMacroRecord"),
             {path, QStringLiteral("it holds %1, not a macro record or a list of them")
                        .arg(QString::fromUtf8(
                                 QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact))
                                 .mid(1)
                                 .chopped(1))}});
    // A single record is turned into a list of one, so the loop below handles both forms. A file
    // that holds [] gets past the parse check above and is refused here as empty.
    const QJsonArray records = value.isArray() ? value.toArray() : QJsonArray{value};
    if (records.isEmpty())
        co_return fail(EXIT_FAILED, {QStringLiteral("macroFileEmpty"), {path}});

    // Macros are gathered here and saved together after the loop. One bad record ends the command
    // before anything is stored, even if the records ahead of it were good.
    QList<Macro> added;
    for (qsizetype i = 0; i < records.size(); ++i) {
        QString error;
        auto macro = Macro::fromJson(records.at(i), &error);
        // The position is named only when the file holds several records. A list with one entry is
        // reported by its path alone, like a single record.
        const QString which = records.size() > 1
                                  ? say({QStringLiteral("macroWhich"), {path, QString::number(i)}})
                                  : path;
        // A file names a loop mode; the mark of one not yet chosen (-1) is the editor's alone.
        if (const QJsonValue type = records.at(i)[QStringLiteral("type")];
            macro && type.isDouble() && type.toDouble() < 0)
            co_return fail(
                EXIT_FAILED,
                {QStringLiteral("noMacroRecord"),
                 {which,
                  QStringLiteral("type: %1 is no loop mode (0, 2, 3 or 4)").arg(type.toDouble())}});
        if (!macro)
            co_return fail(EXIT_FAILED, {QStringLiteral("noMacroRecord"), {which, error}});
        // Each macro is checked alone, so that a refusal can name its record and its loop mode.
        // The save further down covers the whole list and can no longer tell which one is at
        // fault.
        if (const OperationResult check = m_store->checkMacros({*macro}); !check.ok())
            co_return report(check,
                             macroRefusal(check, which, macro->type, m_store->deviceVersion()));
        added << *macro;
    }
    // The mouse is asked for only now, so mistakes in the file are reported even when no mouse
    // answers.
    if (const int status = requireAnswer(); status != EXIT_OK)
        co_return status;

    // The size is taken before the save because the list grows with it. It is also the place where
    // the new macros start: with 3 macros stored, two added ones are announced as 3 and 4.
    const qsizetype before = m_store->macro()->macroList().size();
    auto saving = m_store->saveMacros(int(before), added);
    const OperationResult saved = co_await saving;
    if (!saved.ok())
        co_return report(saved, macroRefusal(saved, path, -1, m_store->deviceVersion()));

    if (m_console->json()) {
        m_console->document(QJsonObject{
            {QStringLiteral("macros"), macroListToJson(m_store->macro()->macroList())}});
        co_return EXIT_OK;
    }
    for (qsizetype i = 0; i < added.size(); ++i)
        m_console->line(
            say({QStringLiteral("macroAdded"), {QString::number(before + i), added.at(i).name}}));
    co_return EXIT_OK;
}

QCoro::Task<int> Controller::cmdMacroDelete()
{
    const QList<Macro> &list = m_store->macro()->macroList();
    bool ok = false;
    const int k = m_options.arguments.at(0).toInt(&ok, 10);
    // Valid positions run from 0 to one below the size, so with 3 macros the message names 2 as
    // the highest. An empty list has no highest position and gets its own message.
    if (!ok || k < 0 || k >= list.size())
        co_return fail(EXIT_USAGE, list.isEmpty() ? Message{QStringLiteral("noMacroStored"), {}}
                                                  : Message{QStringLiteral("noSuchMacro"),
                                                            {m_options.arguments.at(0),
                                                             QString::number(list.size() - 1)}});
    if (const int status = requireAnswer(); status != EXIT_OK)
        co_return status;
    // The list is a reference to the store's own, so the name is copied before the delete.
    // Afterwards position k may hold the next macro or lie past the end.
    const QString name = list.at(k).name;
    auto deleting = m_store->deleteMacro(k);
    if (const OperationResult deleted = co_await deleting; !deleted.ok())
        co_return report(deleted);
    if (m_console->json()) {
        m_console->document(QJsonObject{
            {QStringLiteral("macros"), macroListToJson(m_store->macro()->macroList())}});
        co_return EXIT_OK;
    }
    m_console->line(say({QStringLiteral("macroDeleted"), {QString::number(k), name}}));
    co_return EXIT_OK;
}

QCoro::Task<int> Controller::cmdFactoryReset()
{
    // Unlike the other writes here, this one passes OrRefusedValues in place of the default
    // demand. The code after it therefore must not count on a settings record being there.
    if (const int status = requireAnswer(Answer::OrRefusedValues); status != EXIT_OK)
        co_return status;
    auto reset = m_store->restoreFactorySettings();
    if (const OperationResult done = co_await reset; !done.ok())
        co_return report(done);
    if (m_console->json()) {
        // The settings record may still be empty at this point, in which case JSON gets null
        // instead of an object.
        const auto &record = m_store->mouseConfigInfo();
        m_console->document(QJsonObject{
            {QStringLiteral("profileIndex"), m_store->profileIndex()},
            {QStringLiteral("settings"), record ? QJsonValue(record->toJson()) : QJsonValue()},
            {QStringLiteral("buttons"), buttonTableToJson(m_store->mouseKeys())}});
        co_return EXIT_OK;
    }
    m_console->line(
        say({m_store->editsGoToMouse() ? QStringLiteral("factoryResetDone")
                                       : QStringLiteral("factoryResetStored"),
             {QString::number(m_store->profileIndex()), profileLabel(m_store->profileIndex())}}));
    co_return EXIT_OK;
}

} // namespace zt::cli
