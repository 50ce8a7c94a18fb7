// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/controller.h"

#include "buttons/key_vocabulary.h"
#include "cli/commands.h"
#include "cli/console.h"
#include "cli/device_choice.h"
#include "device/device_link.h"
#include "device/hid_connection.h"
#include "device/hid_discovery.h"
#include "device/hidapi_backend.h"
#include "device/tracing_backend.h"
#include "i18n/language_service.h"
#include "protocol/mouse_device.h"
#include "sim/simulated_backend.h"
#include "sim/simulated_memory_file.h"
#include "sim/simulated_updater.h"
#include "state/state_store.h"
#include "storage/storage.h"
#include "storage/store_file.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <algorithm>

namespace zt::cli {

namespace {

// The width of 4 is a minimum with zero fill, so 154 gives 0x009a, and a value that needs more
// than four digits is written in full rather than cut.
QString hex4(int value)
{
    return QStringLiteral("0x%1").arg(value, 4, 16, QLatin1Char('0'));
}

/// The connection's stable name for scripts; the stored mode texts are the window's own.
QString connectionId(bool wired)
{
    return wired ? QStringLiteral("cable") : QStringLiteral("receiver");
}

} // namespace

// Nothing is opened here; run() builds the storage, the language and the device layers when they
// are needed. The console is borrowed, not owned, and must stay valid for as long as a subcommand
// runs.
Controller::Controller(CliOptions options, Console *console, QObject *parent)
    : QObject(parent), m_options(std::move(options)), m_console(console)
{
}

Controller::~Controller()
{
    // The store and the link go before the backends they use.
    m_store.reset();
    // The link holds a raw pointer to the choice layer, which holds one to the tracing layer or
    // the backend, so the resets go from the outermost user inwards. The storage, the language and
    // the trace file are still alive here, as members are destroyed after this body.
    m_link.reset();
    m_choice.reset();
    m_tracing.reset();
    // The simulated backend, when there is one, is owned here; m_simulated only points at it and
    // must not be used after this.
    m_backend.reset();
}

// Returning the status it was given lets a caller print and leave in one statement, as in "return
// fail(EXIT_USAGE, ...)".
int Controller::fail(int status, const Message &message)
{
    m_console->error(say(message));
    return status;
}

QString Controller::language() const
{
    // A failure can be printed before the language service exists, for example when the storage
    // folder turns out to be a file, so a null service has to give a usable language.
    return m_language ? m_language->language() : QStringLiteral("en_US");
}

QString Controller::say(const Message &message) const
{
    return Messages::text(language(), message);
}

// Within this class the name hides QObject::tr(). Unlike language(), it uses m_language without a
// null check, so it may be called only after setUpStorage() has succeeded.
QString Controller::tr(const QString &key) const
{
    // A text the libraries hand that the message tables lack has its own entry in the tool's.
    if (!m_language->hasText(key) && Messages::has(key))
        return say({key, {}});
    return m_language->t(key);
}

QString Controller::display(const QString &label) const
{
    return m_language->display(label);
}

MouseDevice *Controller::mouse() const
{
    // Null until setUpDevices() has built the state store, which does not happen for a subcommand
    // that needs no devices; callers must test the result.
    return m_store ? m_store->connectedMouse() : nullptr;
}

bool Controller::mouseIsSimulated() const
{
    const MouseDevice *device = mouse();
    return device && device->isSimulated();
}

QString Controller::connectionLabel(int vendorId) const
{
    // The vendor id alone decides: the cable's id gives the wired label, and any other id is shown
    // as the 2.4G receiver.
    return vendorId == CABLE_VENDOR_ID ? tr(QStringLiteral("wiredConnect"))
                                       : tr(QStringLiteral("2.4GConnect"));
}

// This must come first in run(): the language service takes a pointer to the storage, and the
// device setup needs both. Failures in here are worded in English, since the language is not known
// yet.
int Controller::setUpStorage()
{
    QString path;
    // Without a storage folder option the path is handed to Storage empty; with one, the store is
    // storage.json inside that folder.
    if (!m_options.storageDir.isEmpty()) {
        const QFileInfo dir(m_options.storageDir);
        if (dir.exists() && !dir.isDir())
            return fail(EXIT_USAGE, {QStringLiteral("storageIsFile"), {m_options.storageDir}});
        // Made for the user alone: the store refuses a folder that others can write to.
        if (!StoreFile::makeFolder(m_options.storageDir))
            return fail(EXIT_FAILED, {QStringLiteral("storageNotMade"), {m_options.storageDir}});
        path = QDir(m_options.storageDir).filePath(QStringLiteral("storage.json"));
    }
    // The command reads what is on disk at each step and ends soon: it watches nothing.
    m_storage = std::make_unique<Storage>(path, nullptr, Storage::LockTimeout,
                                          Storage::DiskChanges::SeenOnRead);
    // Without a stored choice the tool speaks the system's language, and leaves the window's
    // choice alone.
    m_language = std::make_unique<LanguageService>(m_storage.get(), &m_assets,
                                                   LanguageService::environmentLanguage());
    return EXIT_OK;
}

int Controller::setUpDevices()
{
    // The simulator's options are parsed, its update options included, before a backend is built,
    // so a wrong one ends the run with EXIT_USAGE and with no device layer set up.
    if (m_options.simulate != SimulateMode::None) {
        QString error;
        const auto sim = SimOptions::parse(m_options.simOptions, &error);
        if (!sim)
            return fail(EXIT_USAGE, {QStringLiteral("simOption"), {error}});
        if (!SimulatedUpdater::parseOptions(sim->ota, &error))
            return fail(EXIT_USAGE, {QStringLiteral("simOption"), {error}});
        // Cable and receiver map to their own modes; a simulation of any other kind shows both
        // connections.
        const auto mode = m_options.simulate == SimulateMode::Cable ? SimulatedBackend::Mode::Cable
                          : m_options.simulate == SimulateMode::Receiver
                              ? SimulatedBackend::Mode::Receiver
                              : SimulatedBackend::Mode::Both;
        auto backend = std::make_unique<SimulatedBackend>(mode, *sim);
        // The pointer keeps the concrete type for calls that HidBackend does not offer, such as
        // memoryFile() in run(). Moving the unique_ptr into m_backend leaves the object where it
        // is, so the pointer stays valid. It is null on real hardware.
        m_simulated = backend.get();
        SimulatedUpdater::attachTo(m_simulated);
        // The simulated mouse's memory lives beside its store (--storage, or the demo's
        // folder), shared with the demo and every other run over it: one mouse. A version
        // given here lasts for this run only.
        m_simulated->shareMemory(
            std::make_shared<SimulatedMemoryFile>(
                SimulatedMemoryFile::besideStore(m_storage->filePath())),
            SimOptions::keysOf(m_options.simOptions).contains(QLatin1String("version")));
        m_backend = std::move(backend);
    } else {
        m_backend = std::make_unique<HidapiBackend>();
    }

    // This variable follows the outermost layer built so far. The finished chain is the link over
    // the choice layer, over the optional tracing layer, over the hardware or simulated backend,
    // each given a raw pointer to the one beneath it.
    HidBackend *backend = m_backend.get();
    if (!m_options.traceFile.isEmpty()) {
        m_traceFile.setFileName(m_options.traceFile);
        // Truncate drops what an earlier run wrote to the same file. The file has to be open
        // before the tracing layer is put over the backend, or there would be nowhere to write.
        if (!m_traceFile.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
            return fail(EXIT_FAILED, {QStringLiteral("traceFailed"),
                                      {m_options.traceFile, m_traceFile.errorString()}});
        m_tracing = std::make_unique<TracingBackend>(backend, &m_traceFile);
        backend = m_tracing.get();
    }
    // The choice layer is present even when no device was named; chooseDevice() narrows it later,
    // before the mouse is opened. Being above the tracing layer, it can be looked past through
    // inner().
    m_choice = std::make_unique<DeviceChoiceBackend>(backend);
    m_link = std::make_unique<DeviceLink>(m_choice.get());
    m_store =
        std::make_unique<StateStore>(m_link.get(), m_storage.get(), m_language.get(), m_assets);
    // Connected before openMouse() runs, so that a report arriving while the mouse is being opened
    // is not missed. Either signal sets the flag, and cmdInfo() shows battery values only once it
    // is set.
    connect(m_store.get(), &StateStore::batteryChanged, this, [this] { m_batteryReported = true; });
    connect(m_store.get(), &StateStore::chargeFlagChanged, this,
            [this] { m_batteryReported = true; });
    return EXIT_OK;
}

QCoro::Task<int> Controller::run()
{
    // A status other than EXIT_OK means the message has already been printed, so it is passed on
    // as it is.
    if (const int status = setUpStorage(); status != EXIT_OK)
        co_return status;
    // Looked up after the storage is set up, so that an unknown subcommand is reported in the
    // run's language.
    const CommandInfo *command = findCommand(m_options.command);
    if (!command)
        co_return fail(EXIT_USAGE, {QStringLiteral("unknownSubcommand"),
                                    {m_options.command, QLatin1String(PROGRAM)}});
    // A subcommand that needs nothing runs with m_link, m_store and m_simulated still null, so its
    // handler must not touch them.
    if (command->needs != CommandInfo::Needs::Nothing) {
        if (const int status = setUpDevices(); status != EXIT_OK) {
            // The store was read already: what it kept aside is said even on this way out.
            for (const StorageRecovery &recovery : m_storage->recoveries())
                m_console->note(recovery.message());
            co_return status;
        }
    }
    auto dispatching = dispatch(*command);
    int status = co_await dispatching;

    // The notes below do not change the exit status: a simulated mouse whose memory could not be
    // kept still leaves a successful subcommand successful.
    if (const SimulatedMemoryFile *memory = m_simulated ? m_simulated->memoryFile() : nullptr) {
        for (const QString &aside : memory->keptAside())
            m_console->note(say(
                {QStringLiteral("simMemoryKeptAside"),
                 {QDir::toNativeSeparators(memory->filePath()), QDir::toNativeSeparators(aside)}}));
        if (!memory->lastFailure().isEmpty())
            m_console->note(say({QStringLiteral("simMemoryNotKept"), {memory->lastFailure()}}));
    }
    // The file stays open until this object is destroyed, so its buffer is handed to the system
    // here, while the run's result is being settled.
    if (m_traceFile.isOpen())
        m_traceFile.flush();
    // Unreadable texts kept aside during this run, once each.
    for (const StorageRecovery &recovery : m_storage->recoveries())
        m_console->note(recovery.message());
    // A store that could not be written turns a success into a failure. The status test keeps an
    // earlier failure's own message: cmdLanguage(), for one, already reports the same error and
    // returns EXIT_FAILED, so it is not printed twice.
    if (!m_storage->lastError().isEmpty() && status == EXIT_OK)
        status = fail(EXIT_FAILED,
                      {QStringLiteral("notStored"),
                       {QDir::toNativeSeparators(m_storage->filePath()), m_storage->lastError()}});
    co_return status;
}

// The coroutine keeps the reference across its waits, so the command entry must outlive the
// returned task; run() awaits the task to its end.
QCoro::Task<int> Controller::dispatch(const CommandInfo &command)
{
    // Only a subcommand that needs the mouse opens it, and its handler does not start when the
    // opening fails. Those that need just the devices get the layers without an open mouse.
    if (command.needs == CommandInfo::Needs::Mouse) {
        auto opening = openMouse();
        if (const int status = co_await opening; status != EXIT_OK)
            co_return status;
    }
    // A handler is either a coroutine or a plain function. The coroutine is taken when it is set;
    // otherwise run is called without a check, so an entry must fill in one of the two.
    if (command.runAsync) {
        auto running = (this->*(command.runAsync))();
        co_return co_await running;
    }
    co_return (this->*(command.run))();
}

int Controller::report(const OperationResult &result, const std::optional<Message> &refusal)
{
    using Kind = OperationResult::Kind;
    if (result.ok())
        return EXIT_OK;
    QString text;
    switch (result.kind) {
    case Kind::NotConfirmed:
        // The result's "write" argument names what was not confirmed; if it is absent, toString()
        // yields an empty text and the message is still printed.
        text = say({QStringLiteral("mouseNotConfirmed"),
                    {result.messageArgs.value(QStringLiteral("write")).toString()}});
        break;
    case Kind::NoMouse:
        text = say({QStringLiteral("noMouse"), {}});
        break;
    case Kind::Refused:
        // The caller's own wording replaces the message only for a refusal. A refusal without one
        // falls through to the general text below.
        if (refusal) {
            text = say(*refusal);
            break;
        }
        [[fallthrough]];
    // Three forms come out of this: without a message key the detail stands alone, with a key and
    // no detail the translated message stands alone, and with both they are joined, as in
    // "message: detail".
    case Kind::NotStored:
    case Kind::Done:
        // The window's message, then what broke in the libraries' own words.
        text = result.messageKey.isEmpty() ? result.detail
               : result.detail.isEmpty()
                   ? tr(result.messageKey)
                   : tr(result.messageKey) + QStringLiteral(": ") + result.detail;
        break;
    }
    m_console->error(text, result.toJson());
    return EXIT_FAILED;
}

int Controller::chooseDevice()
{
    if (m_options.device.isEmpty())
        return EXIT_OK;
    // The list is read beneath the choice layer, so it holds the mice before any narrowing, which
    // is what a position or name given by the user refers to.
    const QList<HidDeviceInfo> mice = listedMice(m_choice->inner());
    // Tested before the choice, so that having no mouse at all is reported as such and not as a
    // device name that matched nothing.
    if (mice.isEmpty())
        return fail(EXIT_FAILED, {QStringLiteral("noMouse"), {}});
    Message error;
    const auto chosen = chooseMouse(mice, m_options.device, &error);
    if (!chosen)
        return fail(EXIT_FAILED, error);
    // The choice is kept by path and must be made before connectMouse(), which opens through this
    // layer.
    m_choice->choose(chosen->path);
    return EXIT_OK;
}

QCoro::Task<int> Controller::openMouse()
{
    if (const int status = chooseDevice(); status != EXIT_OK)
        co_return status;
    auto connecting = m_store->connectMouse();
    // A true result is not enough to go on: openError() is looked at in both cases, and a reason
    // found there ends the subcommand even after a connection reported as made.
    const bool opened = co_await connecting;
    if (!opened) {
        // The most telling cause is tried first: a reason from the opening, then a device that is
        // there although connecting failed, and last no mouse at all.
        if (const QString why = m_store->openError(); !why.isEmpty())
            co_return fail(EXIT_FAILED, {QStringLiteral("openFailed"), {why}});
        if (m_store->deviceStatus())
            co_return fail(EXIT_FAILED, {QStringLiteral("productDefinition"), {}});
        co_return fail(EXIT_FAILED, {QStringLiteral("noMouse"), {}});
    }
    // The reason comes from the device layer with its fix for the user (the udev rule).
    if (const QString why = m_store->openError(); !why.isEmpty())
        co_return fail(EXIT_FAILED, {QStringLiteral("openFailed"), {why}});

    // This has to come before setProfileIndex(), because the notes take profileIndex() to be the
    // configuration in use.
    reportOpening();
    // Without --profile the opening made the configuration in use the one edited.
    if (!m_options.profile)
        co_return EXIT_OK;
    // The number of configurations is known only now that the store is connected, so the option's
    // upper limit is checked here. With three of them, position 2 is accepted and 3 is a usage
    // error that names 2 as the last.
    const int count = int(m_store->profile()->profiles().size());
    if (*m_options.profile >= count)
        co_return fail(EXIT_USAGE, {QStringLiteral("profileOptionRange"),
                                    {QString::number(*m_options.profile), QString::number(count),
                                     QString::number(count - 1)},
                                    count});
    // From here on the configuration being edited may differ from the one the mouse uses;
    // noteStoredOnly() tells the user when an edit stays in the store.
    m_store->setProfileIndex(*m_options.profile);
    co_return EXIT_OK;
}

void Controller::reportOpening()
{
    const OperationResult &opening = m_store->openingResult();
    const int inUse = m_store->profileIndex();
    const QString position = QString::number(inUse);
    // At most one note is printed, for the first case that matches, and other results of the
    // opening pass silently here. The first case is recognised by its message key, the others by
    // the kind of result or the rule broken.
    if (opening.messageKey == QLatin1String("storedWrittenAtOpening"))
        m_console->note(say({QStringLiteral("writtenAtOpening"), {position, profileLabel(inUse)}}));
    else if (opening.is(OperationResult::Kind::NotConfirmed))
        m_console->note(say({QStringLiteral("notWrittenAtOpening"),
                             {position, profileLabel(inUse), opening.detail}}));
    else if (opening.broke(QStringLiteral("storedValues")))
        m_console->note(say({QStringLiteral("storedValuesRefused"),
                             {position, profileLabel(inUse), opening.detail}}));
}

int Controller::requireAnswer(Answer needed)
{
    // Values that were read satisfy either kind of need. Refused values satisfy only
    // OrRefusedValues, and a mouse that gave neither fails for both.
    if (m_store->mouseConfigInfo())
        return EXIT_OK;
    if (m_store->mouseValuesRefused()) {
        // The factory reset is the way back for a mouse that holds values no panel sets.
        if (needed == Answer::OrRefusedValues)
            return EXIT_OK;
        return fail(EXIT_FAILED,
                    {QStringLiteral("mouseValuesRefused"), {m_store->openingResult().detail}});
    }
    return fail(EXIT_FAILED, notAnswering());
}

void Controller::noteStoredOnly()
{
    if (m_store->editsGoToMouse())
        return;
    // The note names the configuration by position and label, since the edit did go into the store
    // even though the mouse in use does not show it.
    const int edited = m_store->profileIndex();
    m_console->note(
        say({QStringLiteral("notInUseStored"), {QString::number(edited), profileLabel(edited)}}));
}

Message Controller::notAnswering() const
{
    const bool wired = m_store->isOnCable();
    return {wired ? QStringLiteral("wiredSilent") : QStringLiteral("receiverSilent"), {}};
}

std::optional<int> Controller::profilePosition(const QString &text)
{
    bool ok = false;
    // Base 10 is fixed, so "010" is read as 10 and "0x1" is refused; "-1" parses but fails the
    // range test.
    const int n = text.toInt(&ok, 10);
    const int count = int(m_store->profile()->profiles().size());
    if (ok && n >= 0 && n < count)
        return n;
    // The status that fail() returns is dropped, so a caller that gets nothing back must itself
    // end with EXIT_USAGE and print no second message.
    fail(EXIT_USAGE, {QStringLiteral("noSuchConfiguration"), {text, QString::number(count - 1)}});
    return std::nullopt;
}

std::optional<int> Controller::slot(const QString &text)
{
    bool ok = false;
    const int n = text.toInt(&ok, 10);
    // The upper limit is exclusive, and the position is usable as a slot index only after this
    // test. A text that is not a number and one out of range get the same message.
    if (ok && n >= 0 && n < ButtonSlots::Count)
        return n;
    fail(EXIT_USAGE, {QStringLiteral("noSuchSlot"), {text}});
    return std::nullopt;
}

QString Controller::profileLabel(int position) const
{
    return m_store->profileDisplayName(position);
}

// --- subcommands without an open mouse ---------------------------------------------------------

QCoro::Task<int> Controller::cmdList()
{
    auto listing = m_link->discovery()->devices(false, listingFilters());
    // Held in a local list because it is sorted next, by ascending vendor id. The sort is stable:
    // vendor ids 7, 5, 7 come out as 5, then the two 7s in the order they were discovered.
    QList<DeviceEntry> entries = co_await listing;
    // The order and the positions that --device takes.
    std::stable_sort(
        entries.begin(), entries.end(),
        [](const DeviceEntry &a, const DeviceEntry &b) { return a.vendorId < b.vendorId; });
    if (m_console->json()) {
        // Filled after the sort, so that mice and entries match index for index; mouseId() is
        // given this list together with the position.
        QList<HidDeviceInfo> mice;
        for (const DeviceEntry &e : std::as_const(entries))
            mice.append(e.device);
        QJsonArray list;
        for (qsizetype i = 0; i < entries.size(); ++i) {
            const DeviceEntry &e = entries.at(i);
            const bool wired = e.vendorId == CABLE_VENDOR_ID;
            // No per-run address: a script keeps what it read, so every member stays.
            list.append(QJsonObject{
                {QStringLiteral("position"), int(i)},
                {QStringLiteral("id"), mouseId(mice, i)},
                {QStringLiteral("path"), QString::fromUtf8(e.device.path)},
                {QStringLiteral("vendorId"), e.vendorId},
                {QStringLiteral("productId"), e.productId},
                {QStringLiteral("productName"), e.productName},
                {QStringLiteral("connectMode"), connectionId(wired)},
                {QStringLiteral("wired"), wired},
            });
        }
        m_console->document(QJsonObject{{QStringLiteral("devices"), list}});
        co_return EXIT_OK;
    }
    // Finding no mouse is an answer, not a failure: the status is EXIT_OK here, and in JSON mode
    // the devices array is simply empty.
    if (entries.isEmpty()) {
        m_console->line(say({QStringLiteral("noMouseConnected"), {}}));
        co_return EXIT_OK;
    }
    // The column widths must match those of the rows below. The "N" and its two spaces line up
    // with a position padded to 2 and one space.
    m_console->line(QStringLiteral("N  %1 %2 %3 %4 %5")
                        .arg(QStringLiteral("PRODUCT NAME").leftJustified(22),
                             QStringLiteral("MODE").leftJustified(8),
                             QStringLiteral("VENDOR").leftJustified(7),
                             QStringLiteral("PRODUCT").leftJustified(8), QStringLiteral("PATH")));
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const DeviceEntry &e = entries.at(i);
        // Padding does not shorten, so a product name over 22 characters pushes its later columns
        // to the right. All texts go into one arg() call, so a "%1" inside a name or path is not
        // taken for a placeholder.
        m_console->line(
            QStringLiteral("%1 %2 %3 %4 %5 %6")
                .arg(QString::number(i).leftJustified(2), e.productName.leftJustified(22),
                     connectionLabel(e.vendorId).leftJustified(8),
                     hex4(e.vendorId).leftJustified(7), hex4(e.productId).leftJustified(8),
                     QString::fromUtf8(e.device.path)));
    }
    co_return EXIT_OK;
}

int Controller::cmdLanguage()
{
    if (!m_options.arguments.isEmpty()) {
        const QString code = m_options.arguments.first();
        // Checked before anything is written, so an unknown code leaves the stored choice as it
        // was.
        if (!languageCodes().contains(code))
            return fail(EXIT_USAGE, {QStringLiteral("unknownLanguage"), {code}});
        m_language->setLanguage(code);
        if (!m_storage->lastError().isEmpty())
            return fail(EXIT_FAILED, {QStringLiteral("notStored"),
                                      {QDir::toNativeSeparators(m_storage->filePath()),
                                       m_storage->lastError()}});
    }
    // Read back from the service after the change, so the result shows what is in force, and the
    // confirmation below is already worded in the new language.
    const QString current = m_language->language();
    // This is the label to fall back on, replaced below when the offered languages include the
    // current code. A code that is not offered, other than zh_CN, is its own label, as in "en_US
    // (en_US)".
    QString label = current == QLatin1String("zh_CN") ? QStringLiteral("中文") : current;
    for (const auto &offered : LanguageService::offeredLanguages())
        if (offered.code == current)
            label = offered.label;
    if (m_console->json()) {
        m_console->document(
            QJsonObject{{QStringLiteral("language"), current}, {QStringLiteral("label"), label}});
    } else if (m_options.arguments.isEmpty()) {
        m_console->line(QStringLiteral("%1 (%2)").arg(current, label));
    } else {
        m_console->line(say({QStringLiteral("languageSet"), {current, label}}));
    }
    return EXIT_OK;
}

int Controller::cmdActions()
{
    QString error;
    const auto vocabulary = KeyVocabulary::load(m_assets, &error);
    if (!vocabulary)
        return fail(EXIT_FAILED, {QStringLiteral("vocabulariesUnreadable"), {error}});
    // Gives the TYPE:CODE1:CODE2:CODE3 form that the closing line describes, so an entry's first
    // column can be read as raw bytes.
    const auto bytes = [](const KeyEntry &e) {
        return QStringLiteral("%1:%2:%3:%4").arg(e.type).arg(e.code1).arg(e.code2).arg(e.code3);
    };
    struct List
    {
        const char *title;
        const char *jsonName;
        const QList<KeyGroup> *groups;
        bool translated; // whether the entry's name is a message key shown through the tables
    };
    // The table points into the vocabulary, which is declared earlier in this function and so
    // outlives it.
    const List lists[] = {
        {"System functions", "system", &vocabulary->systemKey(), true},
        {"Keyboard keys", "keyboard", &vocabulary->keyboard(), false},
        {"Shortcut commands", "commands", &vocabulary->other(), true},
    };
    QJsonObject document;
    // One pass serves both outputs: line() does nothing in JSON mode, and the document built along
    // the way is handed over only in that mode.
    for (const auto &list : lists) {
        QJsonArray groups;
        if (!m_console->json())
            m_console->line(QStringLiteral("%1:").arg(QLatin1String(list.title)));
        for (const auto &group : *list.groups) {
            QJsonArray entries;
            m_console->line(QStringLiteral("  %1").arg(tr(group.name)));
            for (const auto &e : group.keycodes) {
                const QString label = list.translated ? tr(e.name) : e.name;
                const QString desc = e.desc.isEmpty() ? QString() : tr(e.desc);
                // The untranslated name is added in brackets only when the label differs: name "k"
                // with label "Copy" shows "Copy [k]", while a keyboard key, whose label is its
                // name, shows once.
                QString shown = label;
                if (label != e.name)
                    shown += QStringLiteral(" [%1]").arg(e.name);
                if (!desc.isEmpty())
                    shown += QStringLiteral(" - %1").arg(desc);
                m_console->line(QStringLiteral("    %1 %2").arg(bytes(e).leftJustified(12), shown));
                QJsonObject entry{
                    {QStringLiteral("name"), e.name},   {QStringLiteral("label"), label},
                    {QStringLiteral("type"), e.type},   {QStringLiteral("code1"), e.code1},
                    {QStringLiteral("code2"), e.code2}, {QStringLiteral("code3"), e.code3}};
                if (!desc.isEmpty())
                    entry.insert(QStringLiteral("description"), desc);
                entries.append(entry);
            }
            // The group's text, like each label and description, follows the run's language; an
            // entry's name and codes do not, nor do the top-level member names.
            groups.append(QJsonObject{{QStringLiteral("group"), tr(group.name)},
                                      {QStringLiteral("entries"), entries}});
        }
        document.insert(QLatin1String(list.jsonName), groups);
    }
    if (m_console->json())
        m_console->document(document);
    else
        m_console->line(QStringLiteral("\nMacros: macro:K, or the name of a macro ('macros' lists "
                                       "them). Raw bytes: TYPE:CODE1:CODE2:CODE3."));
    return EXIT_OK;
}

// --- info --------------------------------------------------------------------------------------

QString Controller::deviceText() const
{
    // The mouse pads its text with zero bytes; they are no part of it.
    QString text = m_store->deviceTimeId();
    // Everything below 0x20 goes, wherever it stands, and only then is the text trimmed. The order
    // matters: a zero is not white space, so trimming "AB", a space and a zero first would leave
    // the space behind.
    text.removeIf([](QChar c) { return c.unicode() < 0x20; });
    return text.trimmed();
}

int Controller::cmdInfo()
{
    // Whether the mouse answers is judged by the values read at the opening, not by the device
    // being open; the version and the exit status depend on it.
    const bool answering = m_store->mouseConfigInfo().has_value();
    const bool wired = m_store->isOnCable();
    if (m_console->json()) {
        // A value that is not known is written as null and its member stays, so an unreported
        // battery cannot be mistaken for a real level.
        QJsonObject info{
            {QStringLiteral("deviceName"), m_store->deviceName()},
            {QStringLiteral("deviceStatus"), m_store->deviceStatus()},
            {QStringLiteral("answering"), answering},
            {QStringLiteral("mouseStatus"), m_store->mouseStatus()},
            {QStringLiteral("deviceTimeId"), deviceText()},
            {QStringLiteral("deviceVersion"),
             answering ? QJsonValue(m_store->deviceVersion()) : QJsonValue()},
            {QStringLiteral("connectMode"), connectionId(wired)},
            {QStringLiteral("wired"), wired},
            {QStringLiteral("battery"),
             m_batteryReported ? QJsonValue(m_store->battery()) : QJsonValue()},
            {QStringLiteral("chargeFlag"),
             m_batteryReported ? QJsonValue(m_store->chargeFlag()) : QJsonValue()},
            {QStringLiteral("simulated"), mouseIsSimulated()},
        };
        m_console->document(info);
        return answering ? EXIT_OK : fail(EXIT_FAILED, notAnswering());
    }
    // The labels are padded to 18, which holds the longest, "Firmware version:", at 17 characters.
    const auto row = [this](const char *label, const QString &value) {
        m_console->line(
            QStringLiteral("%1 %2").arg(QString::fromLatin1(label).leftJustified(18), value));
    };
    row("Device:",
        m_store->deviceName() + (mouseIsSimulated() ? QStringLiteral(" (simulated)") : QString()));
    row("Status:", answering ? QStringLiteral("open, the mouse answers (connection status %1)")
                                   .arg(m_store->mouseStatus())
                             : QStringLiteral("open, but the mouse does not answer"));
    const QString text = deviceText();
    row("Device text:", text.isEmpty() ? QStringLiteral("-") : text);
    row("Firmware version:", answering ? m_store->deviceVersion() : QStringLiteral("unknown"));
    row("Connection mode:",
        tr(wired ? QStringLiteral("wiredConnect") : QStringLiteral("2.4GConnect")));
    // In the pattern the middle percent sign is literal: a battery at 80 gives "80%, charging"
    // while charging and "80%" otherwise.
    if (m_batteryReported)
        row("Battery:", QStringLiteral("%1%%2")
                            .arg(m_store->battery())
                            .arg(m_store->chargeFlag() ? QStringLiteral(", charging") : QString()));
    else
        row("Battery:", QStringLiteral("not reported yet (the mouse sends it on its own)"));
    // The rows are printed before this, so a silent mouse still shows what is known, and the run
    // then ends as failed.
    return answering ? EXIT_OK : fail(EXIT_FAILED, notAnswering());
}

} // namespace zt::cli
