#pragma once

#include "device/hid_backend.h"

#include <QHash>

struct hid_device_info;

namespace zt {

/// Groups hidapi's enumeration list into one device object per path, each with its collections,
/// dropping repeated (usage page, usage) pairs: hidapi 0.13 on Linux can list a nested
/// collection twice. Ids are left 0; DevicePresence gives them.
QList<HidDeviceInfo> groupHidEnumeration(const hid_device_info *list);

/// Whether a HID report descriptor declares report IDs (any Report ID item). Such a device
/// starts every input report with its report ID; one without sends the body alone.
bool reportDescriptorUsesReportIds(const QByteArray &descriptor);

/// Gives each listed device object an id that stays the same while it stays plugged in and is
/// new once it has gone away and come back.
class DevicePresence
{
public:
    /// Assigns ids to a fresh listing and forgets every device object that is not in it.
    QList<HidDeviceInfo> update(QList<HidDeviceInfo> listed);
    /// Forgets the device object at `path` (a removal event); yields what was known of it.
    std::optional<HidDeviceInfo> remove(const QByteArray &path);
    /// What is known of the device object at `path`, if it is present.
    std::optional<HidDeviceInfo> find(const QByteArray &path) const;
    /// Every present device object.
    QList<HidDeviceInfo> present() const { return m_present.values(); }

private:
    static bool sameObject(const HidDeviceInfo &a, const HidDeviceInfo &b);

    QHash<QByteArray, HidDeviceInfo> m_present;
    quint64 m_nextId = 1;
};

} // namespace zt
