#pragma once

#include "assets/asset_store.h"
#include "buttons/button_table.h"
#include "buttons/key_vocabulary.h"
#include "buttons/macro_store.h"
#include "device/hid_discovery.h"
#include "protocol/device_settings.h"
#include "protocol/product_table.h"
#include "state/profile_store.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <chrono>
#include <optional>
#include <qcoro/qcorotask.h>

namespace zt {

class DeviceLink;
class LanguageService;
class MouseDevice;
class Storage;

/// The page-wide shared state through which every panel sees the mouse, and the device
/// session: opening a device, reading everything from it in a fixed order, keeping what the
/// mouse pushes, and applying configurations and the factory settings. One per page; every
/// field has its own change signal.
class StateStore : public QObject
{
    Q_OBJECT
public:
    /// How long the version query waits for the version report (shortened by tests).
    static constexpr std::chrono::milliseconds DEFAULT_VERSION_TIMEOUT{1000};

    /// A store over the page's device link; `storage` keeps configurations and macros,
    /// `language` (may be null: labels stay message keys) names the actions read from the mouse.
    StateStore(DeviceLink *link, Storage *storage, LanguageService *language,
               AssetStore assets = AssetStore(),
               std::chrono::milliseconds versionTimeout = DEFAULT_VERSION_TIMEOUT,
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
    /// "有线连接" (cable), "2.4G连接" (receiver), or "USB" before any opening.
    QString connectMode() const { return m_connectMode; }
    int mouseStatus() const { return m_mouseStatus; }
    int battery() const { return m_battery; }
    int chargeFlag() const { return m_chargeFlag; }
    int mouseDpi() const { return m_mouseDpi; }
    int mouseReportRate() const { return m_mouseReportRate; }
    /// The current settings record; none until the mouse or a configuration gave one.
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
    bool matchMode() const { return m_matchMode; }
    ProfileStore *profile() { return &m_profile; }
    MacroStore *macro() { return &m_macro; }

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
    void setProfileIndex(int index);

    /// Opens a device matching `filters` (`productName` picks among several; empty takes the
    /// lowest vendor ID) and reads everything from it: commands 237, 82, 4, 8, 14. Yields false
    /// when no device was found (nothing changes) or the product defaults cannot be loaded.
    QCoro::Task<bool> connectMouse(QList<HidFilter> filters = {}, QString productName = {});
    /// Loads the configurations stored for `deviceId` (the built-in list when none are); no
    /// device traffic. Yields whether a list was stored.
    bool initProfiles(const QString &deviceId);
    /// Why the mouse chosen by the last connectMouse could not be opened, with the fix for the
    /// user (for example the missing udev rule); empty when it is open or none was found.
    QString openError() const;
    /// Forgets the open device: deviceStatus false, connectedMouse none. Sends nothing.
    void disconnectMouse();
    /// The read-all sequence: configurations and macros of the device, version, buttons,
    /// settings. A read without an answer leaves its fields and the configuration as they were.
    QCoro::Task<> initAllMouseData(MouseDevice *device);
    /// Makes `profile` current and writes its table and settings to the open mouse (9, then
    /// 15). The store changes at once; the task completes when both writes have.
    QCoro::Task<> loadCustomProfile(Profile profile);
    /// Writes the product's factory settings and buttons to `device` and into the
    /// configuration at profileIndex.
    QCoro::Task<> restoreFactorySettings(MouseDevice *device);
    /// Compares dotted versions part by part as numbers: -1, 0 or 1. A part that `b` lacks,
    /// or that is no number, compares neither smaller nor larger.
    static int compareVersions(const QString &a, const QString &b);

    /// The edit path of the settings panels: store, configuration at profileIndex, whole
    /// record to the mouse. The task completes when the write has.
    QCoro::Task<> applyMouseConfig(DeviceSettings settings);
    /// The same for the button table (command 9).
    QCoro::Task<> applyMouseKeys(ButtonTable table);
    /// Changes one button: label and action of the record with `index`, then applyMouseKeys.
    QCoro::Task<> changeButton(int index, QString keyName, ButtonAction action);
    /// Puts slot `slot` back to its factory action (store, configuration, whole table to
    /// `device`, not awaited by the mouse write).
    QCoro::Task<> resetSingleKey(MouseDevice *device, int slot);
    /// Puts every slot back to its factory action and sends the reset frame.
    QCoro::Task<> resetAllMouseKeys(MouseDevice *device);
    /// Deletes macro `position`: buttons that play it return to their factory actions, buttons
    /// that play a later macro follow it down one place, the table is written, the macro leaves
    /// the list, and the macro memory is rewritten so that every button keeps its macro.
    QCoro::Task<> deleteMacro(int position);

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
    void connectModeChanged(const QString &connectMode);
    void mouseStatusChanged(int mouseStatus);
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
    void matchModeChanged(bool matchMode);

private:
    QCoro::Task<MouseDevice *> selectDevice(QList<HidFilter> filters, QString productName);
    void applyProductDefaults(const ProductDefaults &defaults);
    ButtonTable tableOf(const ProductDefaults &defaults) const;
    void registerListeners(MouseDevice *device);

    void setDeviceStatus(bool value);
    void setConnectedMouse(MouseDevice *device);
    void setDeviceName(const QString &value);
    void setDeviceId(const QString &value);
    void setDeviceTimeId(const QString &value);
    void setDeviceVersion(const QString &value);
    void setConnectMode(const QString &value);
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
    QPointer<MouseDevice> m_connectedMouse;
    QString m_deviceName;
    QString m_deviceId;
    QString m_deviceTimeId;
    QString m_deviceVersion = QStringLiteral("1.0.1");
    QString m_dongleVersion = QStringLiteral("1.0.1");
    QString m_connectMode = QStringLiteral("USB");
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
    bool m_matchMode = false;
};

} // namespace zt
