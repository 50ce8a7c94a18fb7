// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assets/asset_store.h"
#include "buttons/button_table.h"
#include "buttons/key_vocabulary.h"
#include "buttons/macro_store.h"
#include "device/hid_discovery.h"
#include "protocol/device_settings.h"
#include "protocol/product_table.h"
#include "state/operation_result.h"
#include "state/profile_store.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace zt {

class DeviceLink;
class LanguageService;
class MouseDevice;
class Storage;

/// How the open mouse is connected: by its cable, or through its receiver; None before any
/// opening. The texts shown for it come from the message tables.
enum class ConnectionMode
{
    None,
    Cable,
    Receiver,
};

/// The page-wide shared state through which every panel sees the mouse, and the device
/// session: opening a device, reading everything from it in a fixed order, keeping what the
/// mouse pushes, and every operation that changes the mouse or the stored configurations and
/// macros (the window's panels and the command line call the same ones). One per page; every
/// field has its own change signal.
///
/// Who holds what. The mouse holds one configuration, the one in use (its button table and
/// settings record), and the macro memory; the store holds every configuration of the device
/// and its macros, and is shared by every program (the window and zt460rxctl, each with a
/// StateStore of its own). The rules that keep them in agreement:
/// - Only an edit of the configuration in use goes to the mouse; an edit of another one
///   changes the store alone. Both programs edit the configuration in use (found by its
///   identity, so that a switch or deletion made by the other program never misfiles an
///   edit); the command line may name another one for one run (setProfileIndex).
/// - An edit changes the members it names, read-change-write on the stored record under the
///   store's lock, and what is written to the mouse is the stored record as it then is: two
///   programs editing different members both keep their change, in the store and in the mouse.
/// - Before the write, the configuration in use is marked in the store as not yet in the mouse
///   (Profile::notInMouse); the mark goes only when the mouse confirmed what the store then
///   holds. A write the mouse did not confirm leaves the mark: the operation reports it
///   (NotConfirmed) and the next opening, in either program, writes the configuration to the
///   mouse instead of reading the mouse over it. Without the mark, an opening that finds the
///   mouse holding other values takes them into the configuration in use (the mouse was
///   changed elsewhere).
/// - Values the program refuses are never taken from the mouse nor written to it: an opening
///   that reads them says so and leaves the factory reset, which always works; a stored
///   configuration is checked before it is written.
/// - The fields shown (mouseConfigInfo, mouseKeys, profileIndex) follow the store: a change
///   made on disk by the other program reaches the panels.
///
/// Every operation checks its own rules and yields an OperationResult: Refused before anything
/// is stored or sent, NotStored when the store refuses, NotConfirmed when the connected mouse
/// (connectedMouse) did not confirm a write (the change stays stored, marked not yet in the
/// mouse), NoMouse for an operation that needs the mouse without one. The edits without a mouse
/// change only the store and the stored data.
class StateStore : public QObject
{
    Q_OBJECT
public:
    /// How long the version query waits for the version report (shortened by tests).
    static constexpr std::chrono::milliseconds DEFAULT_VERSION_TIMEOUT{1000};
    /// How often a mouse that does not answer is asked again whether it is there.
    static constexpr std::chrono::milliseconds DEFAULT_PROBE_INTERVAL{3000};

    /// A store over the page's device link; `storage` keeps configurations and macros,
    /// `language` (may be null: labels stay message keys) names the actions read from the mouse.
    StateStore(DeviceLink *link, Storage *storage, LanguageService *language,
               AssetStore assets = AssetStore(),
               std::chrono::milliseconds versionTimeout = DEFAULT_VERSION_TIMEOUT,
               std::chrono::milliseconds probeInterval = DEFAULT_PROBE_INTERVAL,
               QObject *parent = nullptr);
    ~StateStore() override;

    // Fields, with their initial values as the page starts.
    bool deviceStatus() const { return m_deviceStatus; }
    MouseDevice *connectedMouse() const;
    QString deviceName() const { return m_deviceName; }
    QString deviceId() const { return m_deviceId; }
    QString deviceTimeId() const { return m_deviceTimeId; }
    QString deviceVersion() const { return m_deviceVersion; }
    QString dongleVersion() const { return m_dongleVersion; }
    /// How the mouse opened last is connected; None before any opening.
    ConnectionMode connectionMode() const { return m_connectionMode; }
    /// Whether the mouse opened last is on its cable.
    bool isOnCable() const { return m_connectionMode == ConnectionMode::Cable; }
    /// The connection mode as the device text names it, for display and the log: "有线连接"
    /// (cable), "2.4G连接" (receiver), or "USB" before any opening.
    QString connectMode() const;
    int mouseStatus() const { return m_mouseStatus; }
    /// Whether the open mouse answered its last reading: false for a receiver whose mouse is
    /// switched off or out of reach (nothing was read, the fields hold the product's values).
    /// While it is false the store asks the receiver every probe interval for the connection
    /// status (command 237); when that answers, or the mouse pushes a report of its own, the
    /// reading runs again and takes the mouse's values. True before any opening.
    bool mouseAnswers() const { return m_mouseAnswers; }
    int battery() const { return m_battery; }
    int chargeFlag() const { return m_chargeFlag; }
    int mouseDpi() const { return m_mouseDpi; }
    int mouseReportRate() const { return m_mouseReportRate; }
    /// The settings record of the configuration edited, as stored; none until the opening read
    /// the mouse (or wrote the configuration in use to it) or a configuration was loaded.
    const std::optional<DeviceSettings> &mouseConfigInfo() const { return m_mouseConfigInfo; }
    bool dpiSyncData() const { return m_dpiSyncData; }
    const QJsonObject &mouseDPIInfo() const { return m_mouseDPIInfo; }
    const QJsonArray &mouseDPIGroups() const { return m_mouseDPIGroups; }
    const QJsonArray &mouseLayout() const { return m_mouseLayout; }
    const ButtonTable &mouseKeys() const { return m_mouseKeys; }
    int selKeyIndex() const { return m_selKeyIndex; }
    QString currentTab() const { return m_currentTab; }
    int profileIndex() const { return m_profileIndex; }
    bool hasMacroType4() const { return m_hasMacroType4; }
    /// The configurations, read-only: every change goes through the operations below.
    const ProfileStore *profile() const { return &m_profile; }
    /// The macros, read-only: every change goes through saveMacros and deleteMacro.
    const MacroStore *macro() const { return &m_macro; }

    // Setters of the fields the panels write. Each emits its signal when the value changes.
    void setMouseConfigInfo(const std::optional<DeviceSettings> &settings);
    void setDpiSyncData(bool value);
    void setMouseDPIInfo(const QJsonObject &info);
    void setMouseDPIGroups(const QJsonArray &groups);
    void setMouseLayout(const QJsonArray &layout);
    /// Replaces the button table; no device traffic.
    void setMouseKeys(const ButtonTable &table);
    void setSelKeyIndex(int index);
    void setCurrentTab(const QString &tab);
    /// Makes the configuration at `index` the one edited until the next opening (the command
    /// line's --profile); its record and table become the fields shown. Each opening edits the
    /// configuration in use again, and follows it when another program switches.
    void setProfileIndex(int index);
    /// Whether edits go to the mouse: the configuration edited is the one in use and a mouse
    /// is connected.
    bool editsGoToMouse() const;
    /// What the last opening found or did that the user must hear of: done with message key
    /// "storedWrittenAtOpening" when it wrote the configuration in use to the mouse (it was
    /// marked not yet in the mouse), NotConfirmed when that write failed, Refused (rule
    /// "mouseValues", or "storedValues" for a stored configuration that cannot be written)
    /// when the mouse holds values the program refuses, the factory reset being the way out;
    /// a plain done otherwise.
    const OperationResult &openingResult() const { return m_openingResult; }
    /// Whether the last opening found values in the mouse that the program refuses.
    bool mouseValuesRefused() const { return m_openingResult.broke(QStringLiteral("mouseValues")); }
    /// Whether an opening, a write to the mouse (a macro save among them) or a firmware update
    /// runs on this store: a switch made now could come between its steps. busyEnded follows
    /// when none does any more.
    bool isBusy() const { return m_busy > 0 || m_updateHold; }
    /// Held while a firmware update runs on this store's mouse (the window's update takes it).
    void holdForUpdate(bool held);

    /// Opens a device matching `filters` (`productName` picks among several; empty takes the
    /// lowest vendor ID) and reads everything from it, waiting for each answer: commands 237,
    /// 82, 4, 8, 14. Yields false when no device was found (nothing changes) or the product
    /// defaults cannot be loaded (the device stays marked open, nothing else is read).
    QCoro::Task<bool> connectMouse(QList<HidFilter> filters = {}, QString productName = {});
    /// Loads the configurations stored for `deviceId` (the built-in list when none are); no
    /// device traffic. Yields whether a list was stored.
    bool initProfiles(const QString &deviceId);
    /// Why the mouse chosen by the last connectMouse could not be opened, with the fix for the
    /// user (for example the missing udev rule); empty when it is open or none was found.
    QString openError() const;
    /// Forgets the open device: deviceStatus false, connectedMouse none. Sends nothing.
    void disconnectMouse();
    /// The read-all sequence on `device`, waiting for each answer: configurations and macros of
    /// the device, version, buttons, settings. A read without an answer leaves its fields and
    /// the configuration as they were. When the configuration in use is marked not yet in the
    /// mouse, it is checked and written to the mouse instead of reading the mouse over it
    /// (openingResult says so).
    QCoro::Task<> initAllMouseData(MouseDevice *device);
    /// Stores the product's factory settings and buttons in the configuration edited, then,
    /// when it is in use, writes the settings (waited for) and the reset of every button
    /// (waited for) to the connected mouse. It works whatever the mouse held before. NoMouse
    /// without one; product defaults that cannot be loaded (Refused, "noDefaults"), or a store that
    /// refuses, change nothing and send nothing; NotConfirmed names the first write the mouse did
    /// not confirm.
    QCoro::Task<OperationResult> restoreFactorySettings();
    /// Compares dotted versions part by part as numbers: -1, 0 or 1. A part that `b` lacks,
    /// or that is no number, compares neither smaller nor larger.
    static int compareVersions(const QString &a, const QString &b);

    /// The first rule a new settings record breaks, checked on the members that differ from
    /// the current record (a value the mouse holds already stays, as its on-board records may
    /// hold one off the product's steps): DPI values within the product's limits and on its
    /// step (mouseDPIInfo), every other member within its range, the active stage below the
    /// stage count. Done when it keeps every rule; Refused ("saveFail", rule "dpiLimits" or
    /// "settingRange") otherwise.
    OperationResult checkMouseConfig(const DeviceSettings &settings) const;
    /// The edit path of the settings panels: checks `settings` (checkMouseConfig), stores the
    /// members in which it differs from mouseConfigInfo into the configuration edited (the
    /// other members stay as stored, perhaps changed by another program), then, when that one
    /// is in use, writes the stored record to the connected mouse (command 15) and waits for
    /// the write. A refused record or a store that refuses changes nothing and sends nothing.
    QCoro::Task<OperationResult> applyMouseConfig(DeviceSettings settings);
    /// The same for the button table (command 9), slot by slot; refused ("leftBtnNoChange",
    /// rule "leftButton") when the left button loses its action.
    QCoro::Task<OperationResult> applyMouseKeys(ButtonTable table);
    /// Gives slot `index` the label and action, then applyMouseKeys (waits for the table write
    /// to the connected mouse). Refused, changing nothing, for the left button (slot 0,
    /// "leftBtnNoChange", rule "leftButton") or a slot outside 0 to 9 (rule "noSuchPosition").
    QCoro::Task<OperationResult> changeButton(int index, QString keyName, ButtonAction action);
    /// Stores slot `slot` back at its factory action in the configuration edited and, when it
    /// is in use, writes the table to the connected mouse, waiting for the write. NoMouse without
    /// one; defaults that cannot be loaded, or a store that refuses, change nothing.
    QCoro::Task<OperationResult> resetSingleKey(int slot);
    /// Stores every slot back at its factory action in the configuration edited and, when it is
    /// in use, sends the reset frame to the connected mouse, waiting for it. NoMouse without
    /// one; defaults that cannot be loaded, or a store that refuses, change nothing.
    QCoro::Task<OperationResult> resetAllMouseKeys();

    /// Checks macros for a save without changing anything: names of 1 to Macro::MaxNameLength
    /// characters that are not blank, loop modes that exist (a missing one counts as 0), mode 4
    /// only on firmware 2.0.0 or later. Whether a name is taken is no refusal. Refused with
    /// "saveFail", the rule ("macroName", "macroLoopMode", "macroLoopMode4") and the position
    /// in `macros` of the macro that broke it.
    OperationResult checkMacros(const QList<Macro> &macros) const;
    /// Saves `macros` from `position` on, each replacing the macro there or, past the end of
    /// the list, appended (the command line appends several, the editor replaces or appends
    /// one). Refused for a position outside 0 to the list's length (rule "noSuchPosition"), as
    /// checkMacros says, and when the new list does not fit the mouse's macro memory (rule
    /// "macroTooLarge"), before anything is stored or sent. Then the list is stored (a missing
    /// loop mode becomes 0), every button of the configuration edited that plays one of the
    /// macros that were there before takes its name, repeat count and loop mode, and the macro
    /// memory and the table go to the mouse (waited for). A write the mouse does not confirm
    /// (NotConfirmed) leaves the save stored and the configuration in use marked not yet in the
    /// mouse. Without a mouse only the store changes.
    QCoro::Task<OperationResult> saveMacros(int position, QList<Macro> macros);
    /// Deletes macro `position`: the macro leaves the stored list, buttons that play it return
    /// to their factory actions, buttons that play a later macro follow it down one place, the
    /// table is stored and written to the connected mouse (waited for), and the macro memory is
    /// rewritten (waited for) so that every button keeps its macro. A position outside the
    /// list is refused and a store that refuses fails, both before anything is sent; a write
    /// the mouse does not confirm (NotConfirmed) leaves the deletion in place.
    QCoro::Task<OperationResult> deleteMacro(int position);

    // The configuration list. None of these but switchProfile sends anything to the mouse.
    // Each is one change of the list as it is on disk (ProfileStore); the store's refusal
    // comes back as NotStored with its reason. A position outside the list is refused with
    // rule "noSuchPosition" and no message key.

    /// Whether another configuration may be created or imported (fewer than six exist).
    bool canAddProfile() const;
    /// Appends a copy of the configuration being edited (profileIndex) named `name`, not
    /// active, to the list on disk; the result's position is the one it really got. Refused
    /// when six exist ("maxLimit", rule "maxLimit") or the name breaks a creation rule
    /// (ProfileStore::createNameError's key, rule "name"), in that order, in the list shown or
    /// the one on disk.
    OperationResult createProfile(const QString &name);
    /// Renames the configuration at `position`. Refused for the on-board configuration (0,
    /// rule "onBoard"), a position outside the list, or a name that breaks a rename rule
    /// (renameNameError's key, rule "name").
    OperationResult renameProfile(int position, const QString &name);
    /// Deletes the configuration at `position`. Refused for the on-board configuration (0,
    /// rule "onBoard"), the active one ("noAllowDel", rule "inUse") and a position outside the
    /// list. profileIndex keeps naming the configuration it named; when that one is deleted,
    /// it names the active configuration.
    OperationResult deleteProfile(int position);
    /// Whether switchProfile(position) would switch: refused with rule "alreadyActive" for the
    /// configuration in use (nothing to write), "noSuchPosition" outside the list.
    OperationResult checkSwitchProfile(int position) const;
    /// Stores the configuration at `position` as the one in use, makes it the one edited
    /// (profileIndex), and writes its table and settings to the connected mouse (9, then 15),
    /// waited for (NotConfirmed when the mouse confirms either not; it stays in use, marked not
    /// yet in the mouse). Refused as checkSwitchProfile says, for a stored configuration whose
    /// values the mouse cannot take (rule "storedValues"), and NotStored when the store
    /// refuses, writing nothing.
    QCoro::Task<OperationResult> switchProfile(int position);
    /// Imports a configuration file's text as ProfileStore::importProfile does, checked against
    /// the open device's model and its product's DPI limits; done with the new configuration's
    /// position, `importedName` receiving the name it got and `warnings` what was taken
    /// although the panels would not set it. Refused by rule: "emptyFile" ("importFail"),
    /// "errorType" ("errorType"), "maxLimit" ("maxLimit"), "failTypeError" ("failTypeError",
    /// the reason in the detail); NotStored when the store refuses. One read-change-write of
    /// the list on disk (the name is numbered against it). Writes nothing to the mouse.
    OperationResult importProfile(const QByteArray &text, QString *importedName = nullptr,
                                  QStringList *warnings = nullptr);
    /// The configuration file of the configuration at `position`, its device model the open
    /// device's name; empty outside the list.
    QByteArray exportProfile(int position) const;
    /// The proposed file name of an export: the displayed name + ".json", or "profile.json"
    /// when that is empty.
    QString exportFileName(int position) const;
    /// The name shown for the configuration at `position`: the message of a name that is a
    /// message key ("onboardConfig"), the name itself otherwise.
    QString profileDisplayName(int position) const;
    /// Renames configurations named by an earlier translation of the on-board name to
    /// "onboardConfig", as the list does when it is first shown; yields whether any changed.
    bool normalizeOnboardNames();

    // Applications that bring a configuration into use when they come to the front (the
    // window follows them; see ApplicationFollower). Each is one change of the list on disk;
    // none sends anything to the mouse.

    /// Links `application` to the configuration at `position` (ProfileStore::linkApplication).
    OperationResult linkApplication(int position, const QString &application);
    /// Removes the links of `application` (ProfileStore::unlinkApplication).
    OperationResult unlinkApplication(const QString &application);
    /// The configuration used for applications without a link; -1: the one in use stays.
    OperationResult setFollowDefault(int position);

    /// The factory records of the open product (the built-in ones before any opening).
    ButtonTable factoryKeys() const;
    /// The label of an action read from the mouse, in the current language.
    QString actionLabel(const ButtonAction &action) const;

signals:
    void deviceStatusChanged(bool deviceStatus);
    void connectedMouseChanged(zt::MouseDevice *connectedMouse);
    void deviceNameChanged(const QString &deviceName);
    void deviceIdChanged(const QString &deviceId);
    void deviceTimeIdChanged(const QString &deviceTimeId);
    void deviceVersionChanged(const QString &deviceVersion);
    void dongleVersionChanged(const QString &dongleVersion);
    void connectionModeChanged(zt::ConnectionMode connectionMode);
    void mouseStatusChanged(int mouseStatus);
    void mouseAnswersChanged(bool mouseAnswers);
    void batteryChanged(int battery);
    void chargeFlagChanged(int chargeFlag);
    void mouseDpiChanged(int mouseDpi);
    void mouseReportRateChanged(int mouseReportRate);
    void mouseConfigInfoChanged();
    void dpiSyncDataChanged(bool dpiSyncData);
    void mouseDPIInfoChanged();
    void mouseDPIGroupsChanged();
    void mouseLayoutChanged();
    void mouseKeysChanged();
    void selKeyIndexChanged(int selKeyIndex);
    void currentTabChanged(const QString &currentTab);
    void profileIndexChanged(int profileIndex);
    void hasMacroType4Changed(bool hasMacroType4);
    /// An opening read everything; `result` is openingResult (the window shows what it says).
    void openingFinished(const zt::OperationResult &result);
    /// isBusy turned false; emitted from inside the operation that ends, so a listener that
    /// starts another one does it from the event loop.
    void busyEnded();

private:
    /// Counts its operation in isBusy for as long as it lives (in the operation's frame).
    class BusyGuard
    {
    public:
        explicit BusyGuard(StateStore *store);
        ~BusyGuard();
        BusyGuard(const BusyGuard &) = delete;
        BusyGuard &operator=(const BusyGuard &) = delete;

    private:
        QPointer<StateStore> m_store;
    };

    /// What the mouse was read or confirmed to hold; an unknown part is always written.
    struct MouseHolds
    {
        std::optional<ButtonTable> keys;
        std::optional<DeviceSettings> settings;
        std::optional<QByteArray> macros;
    };
    /// The parts of what the mouse holds, as flags.
    enum MousePart : unsigned
    {
        KeysPart = 1,
        SettingsPart = 2,
        MacrosPart = 4,
        AllParts = 7,
    };
    /// A change stored in the configuration edited: its result and, when it is to reach the
    /// mouse, the not-in-mouse mark it set and the parts the mouse takes whether or not it
    /// seems to hold them (all after an earlier write that was not confirmed).
    struct StoredEdit
    {
        OperationResult result;
        bool toMouse = false;
        QString mark;
        unsigned parts = 0;
    };
    using ProfileEdit = std::function<OperationResult(Profile &)>;
    /// Where the mouse's macro memory goes among the writes.
    enum class MacrosGo
    {
        First,
        Last
    };
    enum class EditOf
    {
        Edited, ///< the configuration edited (the one in use when the edited one is gone)
        InUse,  ///< the configuration in use (what the mouse holds beside its configuration)
    };
    /// One read-change-write of a configuration, marking it not yet in the mouse when it is in
    /// use.
    StoredEdit storeEdit(const ProfileEdit &edit, unsigned parts, EditOf which = EditOf::Edited);
    /// Writes the configuration in use and the macro memory to the mouse where the mouse may
    /// hold other values, until the store holds what the mouse confirmed; then clears the mark.
    QCoro::Task<OperationResult> writeInUse(StoredEdit edit, MacrosGo macros = MacrosGo::First);
    QCoro::Task<OperationResult> writeParts(Profile target, std::optional<QByteArray> area,
                                            unsigned parts, MacrosGo macros);
    QCoro::Task<OperationResult> writeMacroArea(QByteArray area);
    /// Clears `mark` when the configuration in use as stored is what the mouse holds; yields
    /// whether it is.
    bool settle(const QString &mark);
    /// Lets go of an edit that will not be written (a later step refused): its mark goes when
    /// the mouse holds what is stored.
    void dropEdit(const StoredEdit &edit);
    /// The button table `table` stored slot by slot in the configuration edited.
    StoredEdit storeKeys(const ButtonTable &table);
    /// Marks the configuration in use as not yet in the mouse after a write that failed.
    void markNotInMouse();
    /// Takes the configuration edited, as stored, into the fields shown.
    void followStoredProfiles();
    /// The first value of a stored configuration that the mouse cannot take; done when none.
    OperationResult checkStoredProfile(const Profile &profile) const;
    /// The opening's part that reconciles the mouse and the configuration in use.
    QCoro::Task<> writeMarkedAtOpening(MouseDevice *device);
    /// Reads the mouse's table and settings into the configuration in use, which the opening
    /// found as `seen`.
    QCoro::Task<> readMouseAtOpening(MouseDevice *device, QList<Macro> macros, Profile seen);
    /// Applies `take` (values read from the mouse) to the configuration in use while it is still
    /// as `seen` and not marked; `seen` follows what was stored.
    void takeFromMouse(Profile &seen, const std::function<void(Profile &)> &take);

    /// A device this store made: owned by whoever still uses it (the connected field, a running
    /// opening), and let go from the event loop when the last of them is done, so that every
    /// re-plug does not leave one more behind.
    using SharedDevice = std::shared_ptr<MouseDevice>;

    ButtonTable withMacroButtonsRefreshed(const QList<Macro> &list, qsizetype earlier) const;
    QCoro::Task<SharedDevice> selectDevice(QList<HidFilter> filters, QString productName);
    void applyProductDefaults(const ProductDefaults &defaults);
    ButtonTable tableOf(const ProductDefaults &defaults) const;
    void registerListeners(MouseDevice *device);
    /// Starts or stops asking a silent mouse whether it is there, as mouseAnswers says.
    void setMouseAnswers(bool value);
    /// Asks the receiver once whether its mouse is there; reads the mouse again when it is.
    QCoro::Task<> probeMouse();
    /// The reading of the opening again, on the connected mouse that now answers; `status` is
    /// its connection status when a probe just asked (0: it is asked first).
    QCoro::Task<> readAgain(int status);
    /// Why a settings record read from the mouse is not taken (logged); empty when it is.
    QString settingsRefusal(const DeviceSettings &settings) const;

    void setDeviceStatus(bool value);
    void setConnectedMouse(SharedDevice device);
    void setDeviceName(const QString &value);
    void setDeviceId(const QString &value);
    void setDeviceTimeId(const QString &value);
    void setDeviceVersion(const QString &value);
    void setConnectionMode(ConnectionMode value);
    /// The product defaults of the connected mouse for a reset; NoMouse or Refused when there
    /// are none (`what` names the reset in the log).
    QCoro::Task<std::optional<ProductDefaults>> resetDefaults(const char *what,
                                                              OperationResult *failure);
    void setMouseStatus(int value);
    void setBattery(int value);
    void setChargeFlag(int value);
    void setMouseDpi(int value);
    void setMouseReportRate(int value);
    void setHasMacroType4(bool value);

    DeviceLink *m_link;
    LanguageService *m_language;
    AssetStore m_assets;
    std::chrono::milliseconds m_versionTimeout;
    std::optional<KeyVocabulary> m_vocabulary;
    std::optional<ProductDefaults> m_defaults;
    ProfileStore m_profile;
    MacroStore m_macro;

    bool m_deviceStatus = false;
    SharedDevice m_connectedMouse;
    QString m_deviceName;
    QString m_deviceId;
    QString m_deviceTimeId;
    QString m_deviceVersion = QStringLiteral("1.0.1");
    QString m_dongleVersion = QStringLiteral("1.0.1");
    ConnectionMode m_connectionMode = ConnectionMode::None;
    int m_mouseStatus = 0;
    int m_battery = 0;
    int m_chargeFlag = 0;
    int m_mouseDpi = 0;
    int m_mouseReportRate = 0;
    std::optional<DeviceSettings> m_mouseConfigInfo;
    bool m_dpiSyncData = true;
    QJsonObject m_mouseDPIInfo;
    QJsonArray m_mouseDPIGroups;
    QJsonArray m_mouseLayout;
    ButtonTable m_mouseKeys;
    int m_selKeyIndex = -1;
    QString m_currentTab = QStringLiteral("home");
    int m_profileIndex = 0;
    bool m_hasMacroType4 = false;
    /// The identity of the configuration edited; empty: the one in use.
    QString m_editedId;
    MouseHolds m_mouseHolds;
    /// The marks of this store's writes on their way to the mouse.
    QSet<QString> m_marksInFlight;
    OperationResult m_openingResult;
    bool m_mouseAnswers = true;
    /// Whether the mouse answered any read or write of the reading running.
    bool m_readingAnswered = false;
    /// A probe or a second reading is running.
    bool m_probing = false;
    QTimer m_probeTimer;
    int m_busy = 0;
    bool m_updateHold = false;
};

} // namespace zt
