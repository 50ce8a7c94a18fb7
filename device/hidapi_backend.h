#pragma once

#include "device/hid_backend.h"
#include "device/hid_enumeration.h"

#include <QHash>
#include <chrono>

class QTimer;

namespace zt {

class HidHotplug;

/// The computer's real HID devices through hidapi. Arrivals and removals come from the system's
/// monitor where it has one (udev on Linux, see device/hid_platform.h) and from polling the
/// enumeration elsewhere (Windows, macOS) or when the monitor fails.
class HidapiBackend : public HidBackend
{
    Q_OBJECT
public:
    explicit HidapiBackend(QObject *parent = nullptr,
                           std::chrono::milliseconds pollInterval = std::chrono::seconds(1));
    ~HidapiBackend() override;

    QList<HidDeviceInfo> enumerate() override;
    QCoro::Task<HidOpenResult> open(HidDeviceInfo info) override;

    /// Whether arrivals and removals come from polling rather than from the system's monitor.
    bool isPolling() const;

private:
    void startPolling();
    void poll();
    void onNodeAdded(const QByteArray &path);
    void onNodeRemoved(const QByteArray &path);

    DevicePresence m_presence;
    QHash<quint64, HidDeviceInfo> m_polled;
    HidHotplug *m_hotplug = nullptr;
    QTimer *m_pollTimer = nullptr;
    std::chrono::milliseconds m_pollInterval;
};

} // namespace zt
