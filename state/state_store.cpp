// SPDX-License-Identifier: GPL-3.0-or-later
#include "state/state_store.h"

#include "buttons/macro_encoder.h"
#include "device/device_link.h"
#include "device/device_transport.h"
#include "device/hid_connection.h"
#include "i18n/language_service.h"
#include "protocol/mouse_device.h"
#include "protocol/settings_edit.h"
#include "state/profile_check.h"
#include "state/state_log.h"

#include <algorithm>

namespace zt {

namespace {

// Keeps what the program shows of the connected mouse and carries changes between the stored
// configurations and the mouse. connectMouse chooses and opens a device; initAllMouseData then
// either writes the configuration in use to a mouse that lacks it or reads the mouse into it. User
// edits are stored first, through storeEdit, and sent afterwards by writeInUse, while m_mouseHolds
// records what the mouse is known to hold. Shown fields go through setters that signal only a real
// change. The operations are coroutines: after a suspension they ask a QPointer whether the store
// still exists before they touch its members.
QJsonObject initialDpiInfo()
{
    return QJsonObject{
        {QStringLiteral("min"), 200},
        {QStringLiteral("max"), 12000},
        {QStringLiteral("defaultCount"), 6},
        {QStringLiteral("defaultSelected"), 2},
        {QStringLiteral("sliderMarks"), QJsonArray{200, 400, 600, 800, 1000, 12000}}};
}

// The refusal resetDefaults gives when the definition does not load; the three resets then end
// before anything is stored or sent.
OperationResult noDefaults()
{
    return OperationResult::refused(
        QStringLiteral("saveFail"), QStringLiteral("noDefaults"),
        QStringLiteral("the product definition of the mouse cannot be loaded; the program's data "
                       "files are damaged"));
}

OperationResult settingRefused(const QString &rule, const QString &detail)
{
    return OperationResult::refused(QStringLiteral("saveFail"), rule, detail);
}

// The member is written before the signal goes out, so a slot that reads the store back sees the
// new value. An equal value emits nothing, which also ends the loop when a slot sets the same
// value again.
template <typename T, typename Signal>
void assign(StateStore *store, T &member, const T &value, Signal signal)
{
    if (member == value)
        return;
    member = value;
    emit(store->*signal)(value);
}

// Like assign, but for signals without an argument: a listener has to read the new value from the
// store.
template <typename T, typename Signal>
void assignQuiet(StateStore *store, T &member, const T &value, Signal signal)
{
    if (member == value)
        return;
    member = value;
    emit(store->*signal)();
}

} // namespace

// The probe timer only gets its interval here; setMouseAnswers starts it once a connected mouse is
// silent. The store also works without the key vocabularies: the failure is logged and actionLabel
// yields empty labels from then on.
StateStore::StateStore(DeviceLink *link, Storage *storage, LanguageService *language,
                       AssetStore assets, std::chrono::milliseconds versionTimeout,
                       std::chrono::milliseconds probeInterval, QObject *parent)
    : QObject(parent), m_link(link), m_language(language), m_assets(std::move(assets)),
      m_versionTimeout(versionTimeout), m_profile(storage), m_macro(storage),
      m_mouseDPIInfo(initialDpiInfo())
{
    m_probeTimer.setInterval(probeInterval);
    connect(&m_probeTimer, &QTimer::timeout, this, [this] { probeMouse(); }); // not awaited
    QString error;
    m_vocabulary = KeyVocabulary::load(m_assets, &error);
    if (!m_vocabulary)
        qCWarning(lcState) << "key vocabularies not loaded:" << error;
    // Every change of the list, this store's own and another program's, reaches the fields.
    connect(&m_profile, &ProfileStore::profilesChanged, this, &StateStore::followStoredProfiles);
}

StateStore::~StateStore() = default;

// A count rather than a flag, because guarded operations nest: resetSingleKey holds one guard when
// applyMouseKeys takes its own, so the count is 2 there, and busyEnded has to wait until it is
// back at 0.
StateStore::BusyGuard::BusyGuard(StateStore *store) : m_store(store)
{
    ++m_store->m_busy;
}

StateStore::BusyGuard::~BusyGuard()
{
    // The store may have gone while its operation was suspended.
    if (m_store && --m_store->m_busy == 0 && !m_store->isBusy())
        emit m_store->busyEnded();
}

// A repeated call with the same value does nothing. isBusy() is asked after the flag is set, so a
// hold released while an operation still runs announces nothing here; the last BusyGuard does it
// when it goes.
void StateStore::holdForUpdate(bool held)
{
    if (held == m_updateHold)
        return;
    m_updateHold = held;
    if (!isBusy())
        emit busyEnded();
}

MouseDevice *StateStore::connectedMouse() const
{
    return m_connectedMouse.get();
}

// --- fields ------------------------------------------------------------------------------

void StateStore::setMouseConfigInfo(const std::optional<DeviceSettings> &settings)
{
    assignQuiet(this, m_mouseConfigInfo, settings, &StateStore::mouseConfigInfoChanged);
}
void StateStore::setDpiSyncData(bool value)
{
    assign(this, m_dpiSyncData, value, &StateStore::dpiSyncDataChanged);
}
void StateStore::setMouseDPIInfo(const QJsonObject &info)
{
    assignQuiet(this, m_mouseDPIInfo, info, &StateStore::mouseDPIInfoChanged);
}
void StateStore::setMouseDPIGroups(const QJsonArray &groups)
{
    assignQuiet(this, m_mouseDPIGroups, groups, &StateStore::mouseDPIGroupsChanged);
}
void StateStore::setMouseLayout(const QJsonArray &layout)
{
    assignQuiet(this, m_mouseLayout, layout, &StateStore::mouseLayoutChanged);
}
void StateStore::setMouseKeys(const ButtonTable &table)
{
    assignQuiet(this, m_mouseKeys, table, &StateStore::mouseKeysChanged);
}
void StateStore::setSelKeyIndex(int index)
{
    assign(this, m_selKeyIndex, index, &StateStore::selKeyIndexChanged);
}
void StateStore::setCurrentTab(const QString &tab)
{
    assign(this, m_currentTab, tab, &StateStore::currentTabChanged);
}
void StateStore::setDeviceStatus(bool value)
{
    assign(this, m_deviceStatus, value, &StateStore::deviceStatusChanged);
}
void StateStore::setConnectedMouse(SharedDevice device)
{
    if (m_connectedMouse == device)
        return;
    // This gives up the store's share of the earlier device. A coroutine that holds its own
    // SharedDevice keeps that device until it ends, as long as the store lives.
    m_connectedMouse = std::move(device);
    emit connectedMouseChanged(m_connectedMouse.get());
}
void StateStore::setDeviceName(const QString &value)
{
    assign(this, m_deviceName, value, &StateStore::deviceNameChanged);
}
void StateStore::setDeviceId(const QString &value)
{
    assign(this, m_deviceId, value, &StateStore::deviceIdChanged);
}
void StateStore::setDeviceTimeId(const QString &value)
{
    assign(this, m_deviceTimeId, value, &StateStore::deviceTimeIdChanged);
}
void StateStore::setDeviceVersion(const QString &value)
{
    assign(this, m_deviceVersion, value, &StateStore::deviceVersionChanged);
}
void StateStore::setConnectionMode(ConnectionMode value)
{
    assign(this, m_connectionMode, value, &StateStore::connectionModeChanged);
}
QString StateStore::connectMode() const
{
    switch (m_connectionMode) {
    case ConnectionMode::Cable:
        return MouseDevice::connectModeWired();
    case ConnectionMode::Receiver:
        return MouseDevice::connectModeWireless();
    case ConnectionMode::None:
        break;
    }
    return QStringLiteral("USB");
}
void StateStore::setMouseAnswers(bool value)
{
    // Only a connected mouse that is silent is asked again; nothing is polled otherwise.
    if (value || !m_connectedMouse)
        m_probeTimer.stop();
    else if (!m_probeTimer.isActive())
        m_probeTimer.start();
    // The timer is settled outside the equality test of assign: when the field is already false
    // and a silent mouse gets connected, the polling still starts although no signal goes out.
    assign(this, m_mouseAnswers, value, &StateStore::mouseAnswersChanged);
}
void StateStore::setMouseStatus(int value)
{
    assign(this, m_mouseStatus, value, &StateStore::mouseStatusChanged);
}
void StateStore::setBattery(int value)
{
    assign(this, m_battery, value, &StateStore::batteryChanged);
}
void StateStore::setChargeFlag(int value)
{
    assign(this, m_chargeFlag, value, &StateStore::chargeFlagChanged);
}
void StateStore::setMouseDpi(int value)
{
    assign(this, m_mouseDpi, value, &StateStore::mouseDpiChanged);
}
void StateStore::setMouseReportRate(int value)
{
    assign(this, m_mouseReportRate, value, &StateStore::mouseReportRateChanged);
}
void StateStore::setHasMacroType4(bool value)
{
    assign(this, m_hasMacroType4, value, &StateStore::hasMacroType4Changed);
}

// --- helpers -----------------------------------------------------------------------------

QString StateStore::actionLabel(const ButtonAction &a) const
{
    // Without the vocabularies there is nothing to build a label from, so it stays empty.
    if (!m_vocabulary)
        return {};
    // Without a language service the message key itself serves as the text.
    const Translate tr = [this](const QString &key) {
        return m_language ? m_language->t(key) : key;
    };
    return zt::actionLabel(*m_vocabulary, tr, a.type, a.code1, a.code2, a.code3);
}

// Takes the product's buttons only when there is exactly one record for each slot, because tables
// are compared and merged by position. A text that cannot be read, or a table one record short,
// gives the built-in records instead, so callers need no error path.
ButtonTable StateStore::tableOf(const ProductDefaults &defaults) const
{
    QString error;
    const auto table = buttonTableFromJson(defaults.keys, &error);
    if (table && table->size() == ButtonSlots::Count)
        return *table;
    qCWarning(lcState) << "product buttons unreadable, using the built-in ones:" << error;
    return ButtonSlots::factoryRecords();
}

// Before a product definition has been loaded the built-in records serve as the factory table.
ButtonTable StateStore::factoryKeys() const
{
    return m_defaults ? tableOf(*m_defaults) : ButtonSlots::factoryRecords();
}

// Sets the fields that come from the product definition; nothing is stored or sent here. The DPI
// info matters beyond display: checkMouseConfig and settingsRefusal take their limits from it, so
// it has to be in place before settings are judged.
void StateStore::applyProductDefaults(const ProductDefaults &defaults)
{
    m_defaults = defaults;
    setMouseLayout(defaults.keysLayout);
    setMouseKeys(tableOf(defaults));
    setMouseDPIInfo(defaults.dpiConfig);
    setMouseDPIGroups(defaults.dpi);
}

// Yields -1, 0 or 1 by comparing the parts as numbers: 2.10.0 is above 2.9.0, since 10 > 9 decides
// at the second part, where a text comparison would say the opposite. Only parts that both
// versions have count, so 2.0 equals 2.0.1.
int StateStore::compareVersions(const QString &a, const QString &b)
{
    const QStringList pa = a.split(QLatin1Char('.'));
    const QStringList pb = b.split(QLatin1Char('.'));
    for (qsizetype i = 0; i < pa.size(); ++i) {
        if (i >= pb.size())
            continue;
        bool okA = false;
        bool okB = false;
        const double x = pa.at(i).trimmed().isEmpty() ? 0 : pa.at(i).toDouble(&okA);
        const double y = pb.at(i).trimmed().isEmpty() ? 0 : pb.at(i).toDouble(&okB);
        // An empty part was taken as 0 without a conversion, so its ok flag is still false; the
        // second test keeps it in the comparison. A part with text that is no number decides
        // nothing and is passed over.
        if ((!okA && !pa.at(i).trimmed().isEmpty()) || (!okB && !pb.at(i).trimmed().isEmpty()))
            continue;
        if (x < y)
            return -1;
        if (x > y)
            return 1;
    }
    return 0;
}

// --- session -----------------------------------------------------------------------------

QCoro::Task<StateStore::SharedDevice> StateStore::selectDevice(QList<HidFilter> filters,
                                                               QString productName)
{
    // Becomes null when the store is deleted, which can happen while this coroutine is suspended;
    // a plain this would dangle then.
    QPointer<StateStore> self(this);
    auto listing = m_link->discovery()->devices(false, filters);
    QList<DeviceEntry> entries = co_await listing;
    if (!self || entries.isEmpty())
        co_return SharedDevice();
    // Lowest vendor id first. The sort is stable, so devices of one vendor stay in the order of
    // discovery and the first entry does not depend on the sorting.
    std::stable_sort(
        entries.begin(), entries.end(),
        [](const DeviceEntry &x, const DeviceEntry &y) { return x.vendorId < y.vendorId; });
    const DeviceEntry *chosen = &entries.first();
    // The name only decides between several devices: a single one is taken whatever it is called.
    // With several and no match nothing is chosen, instead of opening some other device.
    if (entries.size() > 1 && !productName.isEmpty()) {
        chosen = nullptr;
        for (const auto &e : entries) {
            if (e.productName == productName) {
                chosen = &e;
                break;
            }
        }
        if (!chosen)
            co_return SharedDevice();
    }
    // A child of the store, so that it goes with the store whoever still holds it; otherwise
    // deleted later, never under a coroutine that is resumed in it.
    auto *device =
        new MouseDevice(DeviceTransport(m_link, chosen->address), m_versionTimeout, m_assets, this);
    // The deleter leaves its argument alone and asks the guard: the store, being the parent, may
    // have deleted the device already when the last share goes, and a second delete would follow
    // otherwise.
    co_return SharedDevice(device, [guard = QPointer<MouseDevice>(device)](MouseDevice *) {
        if (guard)
            guard->deleteLater();
    });
}

// Opens the device, publishes it, loads the product definition, exchanges the data and connects
// the listeners, in this order. False means that the run ended early; a device that could not be
// opened is published all the same, so that openError can be asked about it.
QCoro::Task<bool> StateStore::connectMouse(QList<HidFilter> filters, QString productName)
{
    const BusyGuard busy(this);
    QPointer<StateStore> self(this);
    if (filters.isEmpty())
        filters = connectionFilters();
    auto selecting = selectDevice(filters, productName);
    // Held for the whole run: a later opening may take the connected field meanwhile.
    const SharedDevice device = co_await selecting;
    if (!self)
        co_return false;
    if (!device) {
        qCWarning(lcState) << "connectedMouse undefined, not find device!";
        co_return false;
    }
    // A device that cannot be opened (no permission) gets no command: its error is known now.
    if (HidConnection *hid = device->api().getHID()) {
        auto opening = hid->open();
        const bool opened = co_await opening;
        if (!self)
            co_return false;
        if (!opened) {
            setConnectedMouse(device); // openError() tells why
            co_return false;
        }
    }
    auto statusQuery = device->getConnectStatus();
    const int status = co_await statusQuery;
    if (!self)
        co_return false;
    // Status and flag are set before the device is published, so slots of connectedMouseChanged
    // already find them.
    setMouseStatus(status);
    setDeviceStatus(true);
    setConnectedMouse(device);

    auto infoQuery = device->getMouseInfo();
    const QString timeId = co_await infoQuery;
    if (!self)
        co_return false;
    setDeviceTimeId(timeId);
    qCInfo(lcState) << "deviceTimeId" << timeId;

    auto loading = device->loadDefaultConfig();
    const auto defaults = co_await loading;
    if (!self)
        co_return false;
    if (!defaults)
        co_return false;
    // Has to come before the data is read: the reading judges the mouse's settings by these DPI
    // limits and merges its buttons with this factory table.
    applyProductDefaults(*defaults);

    auto reading = initAllMouseData(device.get());
    co_await reading;
    if (!self)
        co_return false;
    setDpiSyncData(true);
    // Connected after the reading, so that a report pushed during it does not start a second
    // reading of the same device beside the first.
    registerListeners(device.get());
    // Only the device still connected: a later opening may have taken its place meanwhile.
    if (m_connectedMouse == device)
        setMouseAnswers(m_readingAnswered);
    // Tells how the data exchange ended. The result was left by initAllMouseData and can be a
    // refusal although this run returns true.
    emit openingFinished(m_openingResult);
    co_return true;
}

// One tick of the probe timer. It asks a silent mouse for its status alone; 0, or a device
// replaced meanwhile, ends the tick and the next one tries again. Another status is handed to
// readAgain, which then need not ask for it.
QCoro::Task<> StateStore::probeMouse()
{
    if (m_probing || m_mouseAnswers || !m_connectedMouse)
        co_return;
    // Keeps the ticks apart: without it, a status query that takes longer than the interval would
    // be joined by a second one.
    m_probing = true;
    QPointer<StateStore> self(this);
    // An own share, because disconnectMouse may clear the field while the query is under way.
    const SharedDevice device = m_connectedMouse;
    auto statusQuery = device->getConnectStatus();
    const int status = co_await statusQuery;
    if (!self)
        co_return;
    // Must be cleared before readAgain is called, since that returns at once while the flag is
    // set.
    m_probing = false;
    if (status == 0 || m_connectedMouse != device)
        co_return;
    auto reading = readAgain(status);
    co_await reading;
}

// Reads a connected mouse that was silent until now. A status of 0 means that the caller does not
// know it, as after a pushed report, and it is asked for here. Unlike connectMouse this neither
// opens the device nor registers listeners, so no report gets delivered twice.
QCoro::Task<> StateStore::readAgain(int status)
{
    if (m_probing || m_mouseAnswers || !m_connectedMouse)
        co_return;
    m_probing = true;
    QPointer<StateStore> self(this);
    const SharedDevice device = m_connectedMouse;
    qCInfo(lcState) << "the mouse answers: reading it again";
    if (status == 0) {
        auto statusQuery = device->getConnectStatus();
        status = co_await statusQuery;
        if (!self)
            co_return;
    }
    setMouseStatus(status);
    auto infoQuery = device->getMouseInfo();
    const QString timeId = co_await infoQuery;
    if (!self)
        co_return;
    // An empty answer leaves the earlier id in place.
    if (!timeId.isEmpty())
        setDeviceTimeId(timeId);
    auto reading = initAllMouseData(device.get());
    co_await reading;
    if (!self)
        co_return;
    // Held until the whole reading is over: during its awaits m_mouseAnswers is still false, so
    // timer ticks and pushed reports keep calling in and are turned away by this flag alone.
    m_probing = false;
    if (m_connectedMouse != device)
        co_return;
    setDpiSyncData(true);
    // With true the probe timer stops; with false it goes on, and a later tick tries again.
    setMouseAnswers(m_readingAnswered);
    emit openingFinished(m_openingResult);
}

// Each call adds new connections, so it is made once for a device, at the end of connectMouse; a
// second call would handle each report twice.
void StateStore::registerListeners(MouseDevice *device)
{
    // The connections end with the store or the device, whichever goes first.
    // A report the mouse pushes tells that it is there: a silent one is read again.
    const auto answered = [this, device] {
        // A report from a device that is no longer the connected one starts no reading. Of several
        // reports in a row only the first does, because readAgain sets m_probing before it first
        // suspends.
        if (!m_mouseAnswers && m_connectedMouse.get() == device)
            readAgain(0); // not awaited
    };
    connect(device, &MouseDevice::statusReported, this, [this, answered](int dpi, int reportRate) {
        setMouseDpi(dpi);
        setMouseReportRate(reportRate);
        answered();
    });
    connect(device, &MouseDevice::batteryReported, this,
            [this, answered](int battery, int chargeFlag) {
                setBattery(battery);
                setChargeFlag(chargeFlag);
                answered();
            });
    connect(device, &MouseDevice::mouseStatusReported, this, [this, answered](int status) {
        qCInfo(lcState) << "mouse_status" << status;
        setMouseStatus(status);
        // Status 0 is shown like the others but is not taken as a sign that the mouse can be read.
        if (status != 0)
            answered();
    });
}

bool StateStore::initProfiles(const QString &deviceId)
{
    return m_profile.initProfiles(deviceId);
}

QString StateStore::openError() const
{
    if (!m_connectedMouse)
        return {};
    // The link lets go of the connection of a device that went away.
    if (!m_connectedMouse->api().getHID())
        return HidConnection::deviceGoneMessage();
    return m_connectedMouse->openError();
}

// Forgets the mouse and what it was known to hold, which says nothing about the next one. The last
// call stops the probe timer. Operations still under way, such as readAgain, notice the change
// when they compare their device with the connected one.
void StateStore::disconnectMouse()
{
    setDeviceStatus(false);
    setConnectedMouse({});
    m_mouseHolds = {};
    setMouseAnswers(true);
}

// Loads the lists stored for the device and then goes one of two ways: a configuration in use that
// is marked as not yet in the mouse is written to it, otherwise the mouse is read into that
// configuration. The outcome is left in m_openingResult and m_readingAnswered, which connectMouse
// and readAgain use after awaiting this.
QCoro::Task<> StateStore::initAllMouseData(MouseDevice *device)
{
    const BusyGuard busy(this);
    QPointer<StateStore> self(this);
    QPointer<MouseDevice> guard(device);
    // The normalized name selects both the stored configurations and the stored macros, so the two
    // lists belong to the same device.
    const QString name = HidDiscovery::normalizeProductName(device->productName());
    setDeviceId(name);
    // The three are reset before the first suspension, so that nothing known of an earlier mouse
    // or left by an earlier reading passes for this one's.
    m_mouseHolds = {};
    m_openingResult = OperationResult::done();
    m_readingAnswered = false;
    // Each opening edits the configuration in use.
    m_editedId.clear();
    m_profile.initProfiles(name);
    followStoredProfiles();
    const QList<Macro> macros = m_macro.initMacro(name);
    // Announced after both lists are loaded, so a slot of this signal finds those of the new
    // device.
    setDeviceName(name);

    // The vendor id alone tells how the mouse is connected: CABLE_VENDOR_ID means cable, any other
    // id counts as a receiver.
    setConnectionMode(device->vendorId() == CABLE_VENDOR_ID ? ConnectionMode::Cable
                                                            : ConnectionMode::Receiver);

    auto versionQuery = device->getVersionInfo();
    const auto version = co_await versionQuery;
    if (!self || !guard)
        co_return;
    if (version) {
        m_readingAnswered = true;
        setDeviceVersion(*version);
        qCInfo(lcState) << "version_info" << *version;
    } else {
        // Without a version report the earlier version stays; the reads go on.
        qCInfo(lcState) << "version_info: no version, keeping" << m_deviceVersion;
    }
    // Version 1.9.5 gives -1 and so false; 2.0.0 gives 0 and 2.1.0 gives 1, both true. When the
    // mouse reported no version, the one kept from before decides.
    setHasMacroType4(compareVersions(m_deviceVersion, QStringLiteral("2.0.0")) != -1);

    auto loading = device->loadDefaultConfig();
    const auto defaults = co_await loading;
    if (!self || !guard)
        co_return;
    // A failed load keeps the definition that was applied earlier.
    if (defaults)
        m_defaults = defaults;

    // Looked up only after the awaits above, so a change stored meanwhile counts. The reference is
    // not used across a later await: both ways work on a copy of the configuration.
    const QList<Profile> &list = m_profile.profiles();
    const int inUse = ProfileStore::activePosition(list);
    if (inUse >= 0 && !list.at(inUse).notInMouse.isEmpty()) {
        const OperationResult check = checkStoredProfile(list.at(inUse));
        if (check.ok()) {
            // The stored values are newer than the mouse's here. Reading the mouse instead would
            // show the old values, so this way ends without a read.
            auto writing = writeMarkedAtOpening(device);
            co_await writing;
            co_return;
        }
        // A damaged configuration is not written; the mouse is read, but not into it.
        qCWarning(lcState).noquote() << "configuration in use not written:" << check.detail;
        m_openingResult = check;
    }
    auto reading = readMouseAtOpening(device, macros, inUse >= 0 ? list.at(inUse) : Profile());
    co_await reading;
}

// Needs a list with a configuration in use, which initAllMouseData has checked. When the write
// fails, the stored configuration keeps its values, the mouse is not read, and m_openingResult
// carries the reason to openingFinished.
QCoro::Task<> StateStore::writeMarkedAtOpening(MouseDevice *device)
{
    QPointer<StateStore> self(this);
    QPointer<MouseDevice> guard(device);
    const QList<Profile> &list = m_profile.profiles();
    const Profile inUse = list.at(ProfileStore::activePosition(list));
    // The write is this store's now: its confirmation clears the mark it found.
    StoredEdit edit;
    // Filled in by hand, because the values are in the store already and only have to be sent.
    edit.result = OperationResult::done(ProfileStore::activePosition(list));
    edit.toMouse = true;
    edit.mark = inUse.notInMouse;
    // m_mouseHolds was emptied at the start of the opening, so it is not known which part the
    // mouse lacks and the whole configuration is named.
    edit.parts = AllParts;
    m_marksInFlight.insert(edit.mark);
    auto writing = writeInUse(edit);
    const OperationResult written = co_await writing;
    if (!self || !guard)
        co_return;
    // A confirmed write proves as well as a read that the mouse answers, even when its version
    // query got no answer before.
    if (written.ok())
        m_readingAnswered = true;
    if (!written.ok()) {
        qCWarning(lcState).noquote()
            << "configuration in use not written at opening:" << written.detail;
        m_openingResult = written;
        co_return;
    }
    qCInfo(lcState) << "configuration in use written to the mouse at opening";
    m_openingResult = OperationResult::done();
    m_openingResult.messageKey = QStringLiteral("storedWrittenAtOpening");
    m_openingResult.detail = QStringLiteral("the configuration in use was not yet in the mouse and "
                                            "was written to it");
    setDpiSyncData(true);
    setMouseDpi(inUse.defaultConfig.dpi_index.value_or(0));
    setMouseReportRate(inUse.defaultConfig.report_rate.value_or(0));
    setMouseConfigInfo(inUse.defaultConfig);
    followStoredProfiles();
}

// Reads the buttons and then the settings; a part without an answer leaves its earlier values, and
// missing buttons do not keep the settings from being read. The argument seen is the configuration
// as the opening found it. takeFromMouse compares it with the stored one and brings it up to date
// between the two parts.
QCoro::Task<> StateStore::readMouseAtOpening(MouseDevice *device, QList<Macro> macros, Profile seen)
{
    QPointer<StateStore> self(this);
    QPointer<MouseDevice> guard(device);
    // A configuration that could not be written keeps its values: the mouse's are shown only.
    const bool takeIntoStore = m_openingResult.ok();
    // The program never reads the macro memory: the mouse holds what was stored.
    m_mouseHolds.macros = MacroEncoder().buildArea(macros);

    auto keysQuery = device->getMouseKeys();
    const auto keys = co_await keysQuery;
    if (!self || !guard)
        co_return;
    if (keys) {
        m_readingAnswered = true;
        const ButtonTable merged = ButtonSlots::mergeTable(
            factoryKeys(), *keys, [this](const ButtonAction &a) { return actionLabel(a); }, macros);
        m_mouseHolds.keys = merged;
        setMouseKeys(merged);
        if (takeIntoStore)
            takeFromMouse(seen, [&merged](Profile &p) {
                ButtonTable next = merged;
                // Members of other programs in a stored record stay.
                for (qsizetype i = 0; i < next.size() && i < p.mouseKeys.size(); ++i)
                    next[i].extra = p.mouseKeys.at(i).extra;
                p.mouseKeys = next;
            });
    }

    auto settingsQuery = device->getMouseConfigInfo();
    auto settings = co_await settingsQuery;
    if (!self || !guard)
        co_return;
    QString refusal = settings ? settingsRefusal(*settings) : QString();
    if (!refusal.isEmpty()) {
        // A spoilt answer reads differently the next time; values the mouse holds do not.
        auto again = device->getMouseConfigInfo();
        settings = co_await again;
        if (!self || !guard)
            co_return;
        // From here only the second answer counts. When it is missing, the reading ends with what
        // the buttons gave.
        refusal = settings ? settingsRefusal(*settings) : QString();
    }
    if (!settings)
        co_return;
    // Set before the values are judged, since even unusable ones show that the mouse answers. Of
    // dpi1_value, 1 to 64999 passes the next test; a missing value counts as 0 and ends the
    // reading.
    m_readingAnswered = true;
    // A damaged answer decodes to values no mouse holds: the earlier record stays.
    if (settings->dpi1_value.value_or(0) <= 0 || *settings->dpi1_value >= 65000)
        co_return;
    // Values refused in both answers are neither shown nor stored nor noted in m_mouseHolds; the
    // user only gets the reason.
    if (!refusal.isEmpty()) {
        // The detail is the value found, which the message asks to put right.
        m_openingResult = OperationResult::refused(QStringLiteral("mouseValuesRefused"),
                                                   QStringLiteral("mouseValues"), refusal, -1,
                                                   {{QStringLiteral("reason"), refusal}});
        co_return;
    }
    m_mouseHolds.settings = settings;
    setDpiSyncData(true);
    setMouseDpi(settings->dpi_index.value_or(0));
    setMouseReportRate(settings->report_rate.value_or(0));
    setMouseConfigInfo(settings);
    if (takeIntoStore)
        takeFromMouse(seen, [&settings](Profile &p) {
            // Assigning the record would replace extra as well, and the members another program
            // stored there would be lost.
            const QCborMap kept = p.defaultConfig.extra;
            p.defaultConfig = *settings;
            p.defaultConfig.extra = kept;
        });
    // What is stored is shown, when another program's change kept the mouse's values out.
    followStoredProfiles();
}

// Lets take change the stored configuration that seen describes and then copies the result back
// into seen. Without that copy, new buttons just stored would look like a foreign change when the
// settings follow, and the settings would be left out.
void StateStore::takeFromMouse(Profile &seen, const std::function<void(Profile &)> &take)
{
    // What the mouse holds is no change of the user's: stored only where a list is. And only
    // while the configuration is as the opening found it: a change stored since (another
    // program's, on its way to the mouse) or a mark is newer than what the mouse answered.
    m_profile.changeProfiles(
        [&](QList<Profile> &onDisk) {
            int at = ProfileStore::find(onDisk, seen.id);
            // An empty identity cannot be searched for; the configuration in use is meant then.
            if (at < 0 && seen.id.isEmpty())
                at = ProfileStore::activePosition(onDisk);
            // The configuration was removed or is no longer the active one, so the mouse's values
            // are not put into it. Since the list stays as it was, done() here leads to no write.
            if (at < 0 || !onDisk.at(at).active)
                return OperationResult::done();
            Profile &p = onDisk[at];
            if (!p.notInMouse.isEmpty() || p.mouseKeys != seen.mouseKeys ||
                p.defaultConfig != seen.defaultConfig)
                return OperationResult::done();
            take(p);
            seen = p;
            return OperationResult::done(at);
        },
        ProfileStore::WhenNothingStored::KeepInMemory);
}

// Yields the first reason why settings read from the mouse cannot be taken, or an empty text when
// they can. It works on a copy, so the caller's record keeps the stage index that is left out of
// the check.
QString StateStore::settingsRefusal(const DeviceSettings &settings) const
{
    // The active stage is not held to the stage count: a mouse may hold one past it.
    DeviceSettings checked = settings;
    checked.dpi_index.reset();
    QString error = settingsRecordError(checked, DpiLimits::fromInfo(m_mouseDPIInfo), nullptr);
    // The rules name the member as a file holds it; the mouse holds the record itself.
    const QString inFile = QStringLiteral("defaultConfig.");
    // An error that begins with "defaultConfig.dpi1_value" is passed on beginning with
    // "dpi1_value".
    if (error.startsWith(inFile))
        error.remove(0, inFile.size());
    if (!error.isEmpty())
        qCWarning(lcState).noquote() << "settings read from the mouse not taken:" << error;
    return error;
}

// The common start of the three resets. An empty result comes with failure filled in, also when
// the store has gone, so callers test the result alone and return their own local failure without
// touching a member. The string behind what has to outlive the await; callers pass literals.
QCoro::Task<std::optional<ProductDefaults>> StateStore::resetDefaults(const char *what,
                                                                      OperationResult *failure)
{
    QPointer<StateStore> self(this);
    QPointer<MouseDevice> device = m_connectedMouse.get();
    if (!device) {
        *failure = OperationResult::noMouse();
        co_return std::nullopt;
    }
    auto loading = device->loadDefaultConfig();
    auto defaults = co_await loading;
    // Another mouse connected during the load counts as no mouse too: the definition was loaded
    // for the earlier one and must not be applied to its successor.
    if (!self || !device || device != m_connectedMouse.get()) {
        *failure = OperationResult::noMouse();
        co_return std::nullopt;
    }
    if (!defaults) {
        qCWarning(lcState) << what << ": product defaults not loaded";
        *failure = noDefaults();
    }
    co_return defaults;
}

// Stores the factory values, shows them, and then sends the settings and the buttons' reset, with
// writeInUse to finish. A write the mouse does not confirm undoes nothing in the store: the
// configuration keeps the factory values and is marked as not in the mouse.
QCoro::Task<OperationResult> StateStore::restoreFactorySettings()
{
    const BusyGuard busy(this);
    QPointer<StateStore> self(this);
    OperationResult failure;
    auto loading = resetDefaults("factory reset", &failure);
    const auto defaults = co_await loading;
    if (!defaults)
        co_return failure;
    DeviceSettings record = defaults->config;
    // This member is not taken as the definition has it but set to its stage count: a dpi_count of
    // 6 gives 6.
    record.dpi_flag = defaults->config.dpi_count;
    const ButtonTable keys = tableOf(*defaults);
    // The settings and the reset go out first, each on its own.
    StoredEdit edit = storeEdit(
        [&](Profile &p) {
            // Both parts go in with one change, so the stored list does not hold factory settings
            // beside the old buttons in between.
            p.defaultConfig = record;
            p.mouseKeys = keys;
            return OperationResult::done();
        },
        0);
    if (!edit.result.ok())
        co_return edit.result;
    // The fields follow only once the store has taken the values; a refusal leaves the page as it
    // was.
    applyProductDefaults(*defaults);
    setDpiSyncData(true);
    // The factory values are what the page shows now, whatever the mouse held before.
    m_openingResult = OperationResult::done();
    setMouseConfigInfo(record);
    followStoredProfiles();
    // The change was only to be stored; nothing goes to the mouse.
    if (!edit.toMouse)
        co_return edit.result;

    QPointer<MouseDevice> device = m_connectedMouse.get();
    auto settingsWrite = device->setMouseConfigData(record);
    const WriteResult settings = co_await settingsWrite;
    if (!self || !device)
        co_return OperationResult::notConfirmed(settings, QStringLiteral("the factory settings"));
    // Noted only after the mouse confirmed the write, so m_mouseHolds does not run ahead of it.
    if (settings)
        m_mouseHolds.settings = record;
    // Sent even when the settings were not confirmed; the two results are judged together
    // afterwards.
    auto keysReset = device->resetAllMouseKeys();
    const WriteResult reset = co_await keysReset;
    if (!self)
        co_return OperationResult::notConfirmed(reset, QStringLiteral("the buttons' reset"));
    if (reset)
        m_mouseHolds.keys = keys;
    if (!settings || !reset) {
        // This write is over, so its mark no longer counts as under way when the configuration is
        // marked anew. When both writes failed, the settings are the ones reported.
        m_marksInFlight.remove(edit.mark);
        markNotInMouse();
        co_return !settings
            ? OperationResult::notConfirmed(settings, QStringLiteral("the factory settings"))
            : OperationResult::notConfirmed(reset, QStringLiteral("the buttons' reset"));
    }
    auto finishing = writeInUse(edit);
    co_return co_await finishing;
}

// --- edits -------------------------------------------------------------------------------

OperationResult StateStore::checkMouseConfig(const DeviceSettings &settings) const
{
    // The change is judged against the record shown; an empty one stands in while none is shown.
    const auto fault = checkSettingsChange(settings, m_mouseConfigInfo.value_or(DeviceSettings()),
                                           DpiLimits::fromInfo(m_mouseDPIInfo));
    return fault ? settingRefused(fault->rule, fault->text) : OperationResult::done();
}

// Checks, stores, shows and then sends. A setting that breaks a rule, or a store that refuses,
// ends the operation before a field changes or the mouse gets anything.
QCoro::Task<OperationResult> StateStore::applyMouseConfig(DeviceSettings settings)
{
    const BusyGuard busy(this);
    if (OperationResult check = checkMouseConfig(settings); !check.ok())
        co_return check;
    // Only the members the user changed: the others stay as stored, perhaps by another program.
    const DeviceSettings shown = m_mouseConfigInfo.value_or(DeviceSettings());
    StoredEdit edit = storeEdit(
        [&](Profile &p) {
            // With no record shown there is nothing to compare with, so the whole record is taken.
            // The stored extra members stay unless the new record brings its own.
            if (!m_mouseConfigInfo) {
                const QCborMap kept =
                    settings.extra.isEmpty() ? p.defaultConfig.extra : settings.extra;
                p.defaultConfig = settings;
                p.defaultConfig.extra = kept;
                return OperationResult::done();
            }
            // Say the page shows dpi1_value 800, another program has stored 1000, and the user
            // changes only report_rate. The record passed in still says 800, equal to what is
            // shown, so 1000 stays and only report_rate is replaced.
            for (const auto &member : DeviceSettings::members())
                if (settings.*(member.field) != shown.*(member.field))
                    p.defaultConfig.*(member.field) = settings.*(member.field);
            return OperationResult::done();
        },
        SettingsPart);
    if (!edit.result.ok())
        co_return edit.result;
    // What the panel shows is its own record: only a change from elsewhere makes it reload.
    setMouseConfigInfo(settings);
    followStoredProfiles();
    auto writing = writeInUse(edit);
    co_return co_await writing;
}

// Takes a whole table but stores only the slots that differ from the shown one (storeKeys). The
// left button, slot 0, is checked first; with either table empty there is nothing to compare and
// the check is skipped.
QCoro::Task<OperationResult> StateStore::applyMouseKeys(ButtonTable table)
{
    const BusyGuard busy(this);
    // The left button keeps its action: without it the mouse could not be used to undo this.
    // A macro it plays may follow its macro's repeat count and mode (code2, code3).
    if (!table.isEmpty() && !m_mouseKeys.isEmpty()) {
        const ButtonAction next = table.at(0).action();
        const ButtonAction now = m_mouseKeys.at(0).action();
        // Only type and code1 count: a new code2 for the same macro passes. Another type or code1
        // is refused, unless it is the factory action of slot 0, which lets the button be put
        // back.
        if ((next.type != now.type || next.code1 != now.code1) &&
            !ButtonSlots::isFactoryAction(0, next))
            co_return OperationResult::refused(
                ButtonSlots::reassignRefusal(0), QStringLiteral("leftButton"),
                QStringLiteral("the left button keeps its action"), 0);
    }
    StoredEdit edit = storeKeys(table);
    auto writing = writeInUse(edit);
    co_return co_await writing;
}

// Merges by slot as applyMouseConfig does by member. If the user changed slot 3 and another
// program stored a new slot 5, the given table differs from the shown one at 3 only, so the stored
// 5 stays.
StateStore::StoredEdit StateStore::storeKeys(const ButtonTable &table)
{
    // Only the slots the user changed; the others stay as stored.
    const ButtonTable shown = m_mouseKeys;
    return storeEdit(
        [&](Profile &p) {
            ButtonTable next = p.mouseKeys;
            // Slots can be compared by position only when the stored, shown and given tables are
            // equally long; otherwise the given table replaces the stored one whole.
            if (next.size() != table.size() || shown.size() != table.size()) {
                next = table;
            } else {
                for (qsizetype i = 0; i < table.size(); ++i)
                    if (!(table.at(i) == shown.at(i)))
                        next[i] = table.at(i);
            }
            // Members of other programs in a stored record stay when the new one carries none.
            for (qsizetype i = 0; i < next.size() && i < p.mouseKeys.size(); ++i)
                if (next.at(i).extra.isEmpty())
                    next[i].extra = p.mouseKeys.at(i).extra;
            p.mouseKeys = next;
            return OperationResult::done();
        },
        KeysPart);
}

// Builds a table with one slot changed and leaves storing and sending to applyMouseKeys. The index
// is tested before it is used to look up a slot: -1 and ButtonSlots::Count are both refused.
QCoro::Task<OperationResult> StateStore::changeButton(int index, QString keyName,
                                                      ButtonAction action)
{
    if (index < 0 || index >= ButtonSlots::Count)
        co_return OperationResult::refused(
            QStringLiteral("saveFail"), QStringLiteral("noSuchPosition"),
            QStringLiteral("'%1' is no button slot: the slots are 0 to 9").arg(index), index);
    // An empty text means that the slot may be reassigned; otherwise the text is the message key
    // of the refusal.
    if (const QString refusal = ButtonSlots::reassignRefusal(index); !refusal.isEmpty())
        co_return OperationResult::refused(refusal, QStringLiteral("leftButton"),
                                           QStringLiteral("the left button keeps its action"),
                                           index);
    auto write =
        applyMouseKeys(ButtonSlots::withChangedButton(m_mouseKeys, index, keyName, action));
    co_return co_await write;
}

// Puts the product's button into one slot of the shown table. The table is read only after the
// definition has been loaded, so an edit made meanwhile is part of it and is not taken back.
QCoro::Task<OperationResult> StateStore::resetSingleKey(int slot)
{
    const BusyGuard busy(this);
    OperationResult failure;
    auto loading = resetDefaults("resetSingleKey", &failure);
    const auto defaults = co_await loading;
    if (!defaults)
        co_return failure;
    auto write =
        applyMouseKeys(ButtonSlots::withFactoryButton(m_mouseKeys, tableOf(*defaults), slot));
    co_return co_await write;
}

// Resets the buttons and leaves the settings alone, in the order of restoreFactorySettings: store
// first, then the mouse's reset, then writeInUse.
QCoro::Task<OperationResult> StateStore::resetAllMouseKeys()
{
    const BusyGuard busy(this);
    QPointer<StateStore> self(this);
    OperationResult failure;
    auto loading = resetDefaults("resetAllMouseKeys", &failure);
    const auto defaults = co_await loading;
    if (!defaults)
        co_return failure;
    const ButtonTable table = tableOf(*defaults);
    StoredEdit edit = storeEdit(
        [&](Profile &p) {
            // Replaced whole instead of merged by slot, since a reset concerns every slot, also
            // those another program changed.
            p.mouseKeys = table;
            return OperationResult::done();
        },
        0);
    if (!edit.result.ok() || !edit.toMouse)
        co_return edit.result;
    // The mouse's own reset frame puts back every slot; what else differs follows it.
    auto reset = m_connectedMouse->resetAllMouseKeys();
    const WriteResult written = co_await reset;
    if (!self)
        co_return OperationResult::notConfirmed(written, QStringLiteral("the buttons' reset"));
    if (!written) {
        // Without a confirmation the reset may or may not have taken place, so the known table is
        // dropped; keeping it would let later steps rely on buttons the mouse perhaps no longer
        // has.
        m_mouseHolds.keys.reset();
        m_marksInFlight.remove(edit.mark);
        markNotInMouse();
        co_return OperationResult::notConfirmed(written, QStringLiteral("the buttons' reset"));
    }
    // Noted before writeInUse runs, so that the finishing write starts from the buttons the reset
    // has just put back.
    m_mouseHolds.keys = table;
    auto finishing = writeInUse(edit);
    co_return co_await finishing;
}

} // namespace zt
