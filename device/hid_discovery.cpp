// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/hid_discovery.h"

#include "device/device_log.h"

#include <QUuid>
#include <algorithm>
#include <array>

namespace zt {

namespace {

// A vendor slot that matches no device (the platform reports a missing ID as -1).
constexpr int noVendor = -2;

struct KindRule
{
    const char *kind;
    int desktopUsage;
    int extraUsagePage; // a usage page that alone makes the kind, or 0
    std::array<int, 3> vendorIds;
};

// Tested in this order; the first kind that holds wins.
constexpr std::array<KindRule, 4> kindRules{{
    {"mouse", MOUSE, BUTTON, {CABLE_VENDOR_ID, RECEIVER_VENDOR_ID, 0x3837}},
    {"keyboard", KEYBOARD_USAGE, KEYBOARD_PAGE, {0xA8A6, 0x3837, noVendor}},
    {"gamepad", GAMEPAD, 0, {noVendor, noVendor, noVendor}},
    {"joystick", JOYSTICK, 0, {noVendor, noVendor, noVendor}},
}};

bool holds(const KindRule &rule, const HidDeviceInfo &device)
{
    bool vendorPage = false;
    for (const HidCollection &c : device.collections) {
        if (c.usagePage == GENERIC_DESKTOP && c.usage == rule.desktopUsage)
            return true;
        if (rule.extraUsagePage != 0 && c.usagePage == rule.extraUsagePage)
            return true;
        vendorPage = vendorPage || c.usagePage >= VENDOR_DEFINED_START;
    }
    return vendorPage && std::find(rule.vendorIds.begin(), rule.vendorIds.end(), device.vendorId) !=
                             rule.vendorIds.end();
}

} // namespace

bool HidFilter::matches(const HidDeviceInfo &device) const
{
    if (vendorId && *vendorId != device.vendorId)
        return false;
    if (productId && *productId != device.productId)
        return false;
    return device.hasCollection(usagePage, usage);
}

QList<HidFilter> listingFilters()
{
    return {
        {VENDOR_USAGE_PAGE, VENDOR_USAGE, CABLE_VENDOR_ID, MOUSE_PRODUCT_ID},
        {VENDOR_USAGE_PAGE, VENDOR_USAGE, RECEIVER_VENDOR_ID, MOUSE_PRODUCT_ID},
    };
}

QList<HidFilter> connectionFilters()
{
    return {{VENDOR_USAGE_PAGE, VENDOR_USAGE, std::nullopt, std::nullopt}};
}

HidDiscovery::HidDiscovery(HidBackend *backend, QObject *parent)
    : QObject(parent), m_backend(backend)
{
}

QString HidDiscovery::getDeviceType(const HidDeviceInfo &device)
{
    if (device.collections.isEmpty()) {
        qCInfo(lcDevice).noquote() << QStringLiteral("设备 ") + device.productName +
                                          QStringLiteral(" 没有 collections 属性");
        return QStringLiteral("unknown");
    }
    for (const KindRule &rule : kindRules)
        if (holds(rule, device))
            return QString::fromLatin1(rule.kind);
    return QStringLiteral("unknown");
}

bool HidDiscovery::qualifies(const HidDeviceInfo &device)
{
    return getDeviceType(device) == QLatin1String("mouse") &&
           device.hasCollection(VENDOR_USAGE_PAGE, VENDOR_USAGE);
}

QList<HidDeviceInfo> HidDiscovery::getFilteredDevices()
{
    QList<HidDeviceInfo> result;
    for (const HidDeviceInfo &device : m_backend->enumerate())
        if (qualifies(device))
            result.append(device);
    return result;
}

QCoro::Task<QList<DeviceEntry>> HidDiscovery::devices(bool force, QList<HidFilter> filters)
{
    QList<HidDeviceInfo> found = getFilteredDevices();
    if (found.isEmpty() || force) {
        QCoro::Task<std::optional<HidDeviceInfo>> chooser = requestDevice(std::move(filters));
        co_await chooser;
        found = getFilteredDevices();
    }
    QList<DeviceEntry> entries;
    entries.reserve(found.size());
    for (const HidDeviceInfo &device : std::as_const(found))
        entries.append(makeDeviceEntry(device));
    co_return entries;
}

QCoro::Task<std::optional<HidDeviceInfo>> HidDiscovery::requestDevice(QList<HidFilter> filters)
{
    std::optional<HidDeviceInfo> lowest;
    for (const HidDeviceInfo &device : m_backend->enumerate()) {
        const bool chosen =
            filters.isEmpty() || std::any_of(filters.cbegin(), filters.cend(),
                                             [&](const HidFilter &f) { return f.matches(device); });
        if (!chosen)
            continue;
        makeDeviceEntry(device);
        if (!lowest || device.vendorId < lowest->vendorId)
            lowest = device;
    }
    co_return lowest;
}

QString HidDiscovery::normalizeProductName(const QString &name)
{
    static const QString dongle = QStringLiteral("USB DONGLE");
    return name.contains(dongle) ? dongle : name;
}

QString HidDiscovery::addressOf(const HidDeviceInfo &device)
{
    auto it = m_addresses.find(device.id);
    if (it == m_addresses.end()) {
        // QUuid draws from the system's cryptographic random source.
        it = m_addresses.insert(device.id, QUuid::createUuid().toString(QUuid::WithoutBraces));
    }
    return *it;
}

DeviceEntry HidDiscovery::makeDeviceEntry(const HidDeviceInfo &device)
{
    DeviceEntry entry;
    entry.device = device;
    entry.vendorId = device.vendorId;
    entry.productId = device.productId;
    entry.address = addressOf(device);
    entry.productName = normalizeProductName(device.productName);
    m_cache.insert(entry.address, entry);
    return entry;
}

QString HidDiscovery::forget(const HidDeviceInfo &device)
{
    const QString address = m_addresses.take(device.id);
    if (!address.isEmpty())
        m_cache.remove(address);
    return address;
}

} // namespace zt
