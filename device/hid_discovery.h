// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "device/hid_backend.h"

#include <QHash>
#include <QObject>
#include <optional>
#include <qcoro/qcorotask.h>

namespace zt {

/// HID usage constants the classification works with.
inline constexpr int GENERIC_DESKTOP = 1;
inline constexpr int KEYBOARD_PAGE = 7;
inline constexpr int BUTTON = 9;
inline constexpr int VENDOR_DEFINED_START = 0xFF00;
inline constexpr int MOUSE = 2;
inline constexpr int JOYSTICK = 4;
inline constexpr int GAMEPAD = 5;
inline constexpr int KEYBOARD_USAGE = 6;

/// The mouse's identifiers: by cable, through the receiver, and its vendor interface.
inline constexpr int CABLE_VENDOR_ID = 0xA8A4;
inline constexpr int RECEIVER_VENDOR_ID = 0xA8A5;
inline constexpr int MOUSE_PRODUCT_ID = 0x2255;
inline constexpr int VENDOR_USAGE_PAGE = 0xFF01;
inline constexpr int VENDOR_USAGE = 0x10;

/// A device filter: usage page and usage, optionally vendor and product.
struct HidFilter
{
    int usagePage = 0;
    int usage = 0;
    std::optional<int> vendorId;
    std::optional<int> productId;

    /// Whether the device has a collection and identifiers that this filter asks for.
    bool matches(const HidDeviceInfo &device) const;
};

/// The filters of the home page's listing: the mouse by cable and through its receiver.
QList<HidFilter> listingFilters();
/// The filter of the device session: any device with the vendor interface.
QList<HidFilter> connectionFilters();

/// One listed device under its address.
struct DeviceEntry
{
    HidDeviceInfo device;
    int interface = 1;
    int vendorId = -1;
    int productId = -1;
    QString address;
    QString productName;
};

/// Decides which HID devices are the mouse, lists them, and keeps one address per device object
/// and the cache of entries under those addresses. Every device the backend lists counts as
/// granted; the device chooser is a fresh listing of the devices that match its filters.
class HidDiscovery : public QObject
{
    Q_OBJECT
public:
    explicit HidDiscovery(HidBackend *backend, QObject *parent = nullptr);

    /// The device's kind: "mouse", "keyboard", "gamepad", "joystick" or "unknown".
    static QString getDeviceType(const HidDeviceInfo &device);
    /// Whether the device is a mouse with the vendor interface.
    static bool qualifies(const HidDeviceInfo &device);
    /// The listed devices that qualify.
    QList<HidDeviceInfo> getFilteredDevices();
    /// Lists the qualifying devices as entries (asking the chooser when there are none or when
    /// forced); never fails.
    QCoro::Task<QList<DeviceEntry>> devices(bool force = false, QList<HidFilter> filters = {});
    /// The chooser: makes an entry for every device that matches the filters (all devices for
    /// no filter) and yields the one with the lowest vendor ID, or nothing.
    QCoro::Task<std::optional<HidDeviceInfo>> requestDevice(QList<HidFilter> filters = {});
    /// Address -> entry of every device listed so far.
    const QHash<QString, DeviceEntry> &hid_cache() const { return m_cache; }
    /// "USB DONGLE" for any name that contains it; every other name unchanged.
    static QString normalizeProductName(const QString &name);
    /// The device object's address, made on first use and the same for every later listing.
    QString addressOf(const HidDeviceInfo &device);
    /// Makes (or replaces) the cache entry of a device and yields it.
    DeviceEntry makeDeviceEntry(const HidDeviceInfo &device);
    /// Drops the address and the cache entry of a device object that went away (a re-plugged
    /// device is a new object with a new address) and yields that address, or the empty text
    /// when the object was never listed.
    QString forget(const HidDeviceInfo &device);

private:
    HidBackend *m_backend;
    QHash<QString, DeviceEntry> m_cache;
    QHash<quint64, QString> m_addresses;
};

} // namespace zt
