// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "device/hid_backend.h"

#include <QObject>
#include <QSet>

namespace zt {

/// Relays the backend's arrivals and removals of qualifying devices (the mouse, by cable or
/// through its receiver) as signals; any other HID device is not passed on, as the platform
/// would tell a page only of the devices it was granted. One per page document, shared by its
/// pages: delivery is on while at least one owner has started it, and a subscription (a
/// connection with a context object) ends with its owner.
class DeviceMonitor : public QObject
{
    Q_OBJECT
public:
    explicit DeviceMonitor(HidBackend *backend, QObject *parent = nullptr);

    /// Turns delivery on for `owner` until it stops or is destroyed; subscribes to the backend
    /// the first time. A second start of the same owner changes nothing.
    void startMonitoring(const QObject *owner);
    /// Takes back the start of `owner`; the starts of other owners stay, and so does the
    /// subscription to the backend.
    void stopMonitoring(const QObject *owner);

    /// Tells the owners that `device` went away as a removal would, when its open handle was lost
    /// before (or without) the system reporting the removal; the removal that may follow is not
    /// told again.
    void reportLost(const HidDeviceInfo &device);

    /// Whether events are delivered now (some owner has started).
    bool shouldMonitor() const { return !m_owners.isEmpty(); }
    bool isSubscribed() const { return m_subscribed; }

signals:
    /// A qualifying device arrived.
    void deviceConnected(const zt::HidDeviceInfo &device);
    /// A qualifying device was removed.
    void deviceRemoved(const zt::HidDeviceInfo &device);

private:
    void relayArrival(const HidDeviceInfo &device);
    void relayRemoval(const HidDeviceInfo &device);

    HidBackend *m_backend;
    bool m_subscribed = false;
    QSet<const QObject *> m_owners;
    QSet<quint64> m_lost; ///< device objects told as removed through reportLost
};

} // namespace zt
