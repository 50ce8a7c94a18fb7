// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "device/hid_backend.h"
#include "device/hid_enumeration.h"

#include <QHash>
#include <QSet>
#include <chrono>

class QTimer;

namespace zt {

class HidHotplug;

/// The computer's real HID devices through hidapi. Arrivals and removals come from polling the
/// enumeration, and at once from the system's monitor where it has one (udev on Linux, see
/// device/hid_platform.h), whose messages may never come.
class HidapiBackend : public HidBackend
{
    Q_OBJECT
public:
    explicit HidapiBackend(QObject *parent = nullptr,
                           std::chrono::milliseconds pollInterval = std::chrono::seconds(1));
    ~HidapiBackend() override;

    QList<HidDeviceInfo> enumerate() override;
    QCoro::Task<HidOpenResult> open(HidDeviceInfo info) override;

    /// Whether the system's monitor runs beside the polling.
    bool hasMonitor() const;

private:
    void startPolling();
    /// Lists the devices and tells what changed; `messaged` when the monitor reported a change.
    void poll(bool messaged);

    DevicePresence m_presence;
    QHash<quint64, HidDeviceInfo> m_polled; ///< every device told as arrived and not removed
    QSet<quint64> m_unconfirmed;
    HidHotplug *m_hotplug = nullptr;
    QTimer *m_pollTimer = nullptr;
    std::chrono::milliseconds m_pollInterval;
};

} // namespace zt
