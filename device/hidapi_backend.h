#pragma once

#include "device/hid_backend.h"
#include "device/hid_enumeration.h"

#include <QHash>
#include <chrono>

class QTimer;

namespace zt {

class UdevHotplug;

/// The computer's real HID devices through hidapi. Arrivals and removals come from a libudev
/// monitor on Linux and from polling the enumeration elsewhere (or when the monitor fails).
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
    UdevHotplug *m_udev = nullptr;
    QTimer *m_pollTimer = nullptr;
    std::chrono::milliseconds m_pollInterval;
};

} // namespace zt
