// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "device/hid_backend.h"

#include <QHash>
#include <QSet>

struct hid_device_info;

namespace zt {

/// Groups hidapi's enumeration list into one device object per path, each with its collections,
/// dropping repeated (usage page, usage) pairs: hidapi 0.13 on Linux can list a nested
/// collection twice. Ids are left 0; DevicePresence gives them.
QList<HidDeviceInfo> groupHidEnumeration(const hid_device_info *list);

/// Whether a HID report descriptor declares report IDs (any Report ID item). Such a device
/// starts every input report with its report ID; one without sends the body alone.
bool reportDescriptorUsesReportIds(const QByteArray &descriptor);

/// The top-level collections whose Input items use each report ID of a HID report descriptor
/// (an Input item outside every collection counts for usage page 0). Empty for a descriptor
/// without report IDs and for one that cannot be parsed: cut short, unbalanced collections, a
/// Pop without Push or a report ID outside 1..255.
QHash<quint8, QList<HidCollection>> inputReportCollections(const QByteArray &descriptor);

/// The input report IDs that only the pointer, keyboard and keypad collections use. The system
/// keeps those reports from applications, and so does our handle, so that pointer movement on
/// the mouse's interface is never taken for a command answer.
QSet<quint8> protectedInputReportIds(const QByteArray &descriptor);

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
