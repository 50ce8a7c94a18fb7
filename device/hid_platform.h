// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "device/hid_backend.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <optional>

// What the hidapi backend needs from the system beyond hidapi itself. Each system's answers live
// in one file, which CMake picks: hid_platform_linux.cpp (hidraw nodes, their sysfs entries and
// the udev monitor) on Linux, hid_platform_portable.cpp (hidapi and Qt alone) on Windows and
// macOS, where the backend notices arrivals and removals by polling hidapi's list.

namespace zt {

/// Arrivals and removals of HID device nodes, as the system's own monitor reports them.
class HidHotplug : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    /// A HID device node appeared at `path`.
    void added(const QByteArray &path);
    /// The HID device node at `path` went away.
    void removed(const QByteArray &path);
};

namespace hid_platform {

/// Why the system refused to open the HID device at `path` after hidapi failed to; looks at the
/// device node without holding it open.
HidOpenError classifyOpenFailure(const QByteArray &path);

/// The report descriptor of the device at `path` where the system gives it without opening the
/// device; nullopt elsewhere (the backend then asks the open handle, where hidapi can).
std::optional<QByteArray> reportDescriptor(const QByteArray &path);

/// What the user can do when the system refuses the mouse for lack of permission.
QString permissionFix();

/// The system's monitor of HID arrivals and removals, owned by `parent`; nullptr where the
/// system has none or it cannot start (the backend then polls hidapi's list).
HidHotplug *createHotplugMonitor(QObject *parent);

} // namespace hid_platform

} // namespace zt
