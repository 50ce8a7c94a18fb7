// SPDX-License-Identifier: GPL-3.0-or-later
// Windows and macOS: hidapi and Qt alone. Both systems let every signed-in user open a HID
// device's vendor collection, and hidapi reaches the report descriptor through the open handle;
// there is no monitor here, so the backend notices arrivals and removals by polling hidapi's list.
#include "device/hid_platform.h"

#include <QCoreApplication>

namespace zt::hid_platform {

HidOpenError classifyOpenFailure(const QByteArray &path)
{
    // No permission stands between the user and the device; a refused open is the device's
    // failure (another program holds it, or it is going), which hidapi's message tells.
    Q_UNUSED(path);
    return HidOpenError::Failed;
}

std::optional<QByteArray> reportDescriptor(const QByteArray &path)
{
    Q_UNUSED(path);
    return std::nullopt;
}

QString permissionFix()
{
    return QCoreApplication::translate(
        "zt::HidConnection",
        "No permission to open the mouse's configuration interface. Close other programs that "
        "configure the mouse, then unplug the mouse or its receiver and plug it in again.");
}

HidHotplug *createHotplugMonitor(QObject *parent)
{
    Q_UNUSED(parent);
    return nullptr;
}

} // namespace zt::hid_platform
