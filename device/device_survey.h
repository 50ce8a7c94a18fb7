// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "device/hid_discovery.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

namespace zt {

/// One of the mouse's devices as the chooser finds it: its name, whether it is the receiver,
/// and whether this user can open it.
struct SurveyedDevice
{
    HidDeviceInfo device;
    QString productName;
    bool receiver = false;
    /// None when it opened; why it did not otherwise.
    HidOpenError error = HidOpenError::None;

    bool canOpen() const { return error == HidOpenError::None; }
};

/// Lists the devices that `filters` select (the mouse by cable and through its receiver) and
/// tries to open each once, closing it again at once, so that the chooser can tell a device the
/// user may configure from one the system refuses. Never fails; an empty list means none is
/// plugged in (or the mouse behind a receiver is off, which the receiver's entry cannot show).
QCoro::Task<QList<SurveyedDevice>> surveyDevices(HidBackend *backend, QList<HidFilter> filters);

} // namespace zt
