// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/device_monitor.h"

#include "device/hid_discovery.h"

namespace zt {

DeviceMonitor::DeviceMonitor(HidBackend *backend, QObject *parent)
    : QObject(parent), m_backend(backend)
{
}

void DeviceMonitor::startMonitoring(const QObject *owner)
{
    // A null owner subscribes below but does not turn delivery on. The check also keeps a repeated
    // start from connecting to destroyed twice.
    if (owner && !m_owners.contains(owner)) {
        m_owners.insert(owner);
        // An owner that goes without stopping must not keep delivery on for the others.
        connect(owner, &QObject::destroyed, this, [this, owner] { m_owners.remove(owner); });
    }
    if (m_subscribed || !m_backend)
        return;
    m_subscribed = true;
    connect(m_backend, &HidBackend::deviceArrived, this, &DeviceMonitor::relayArrival);
    connect(m_backend, &HidBackend::deviceRemoved, this, &DeviceMonitor::relayRemoval);
}

void DeviceMonitor::stopMonitoring(const QObject *owner)
{
    // Whatever is not a registered owner, null included, ends here, so disconnect gets no null
    // sender.
    if (!m_owners.remove(owner))
        return;
    disconnect(owner, &QObject::destroyed, this, nullptr);
}

void DeviceMonitor::relayArrival(const HidDeviceInfo &device)
{
    if (shouldMonitor() && HidDiscovery::qualifies(device))
        emit deviceConnected(device);
}

void DeviceMonitor::reportLost(const HidDeviceInfo &device)
{
    if (m_lost.contains(device.id))
        return;
    // Marked even while delivery is off, so the removal that follows stays silent if an owner
    // starts in between.
    m_lost.insert(device.id);
    if (shouldMonitor() && HidDiscovery::qualifies(device))
        emit deviceRemoved(device);
}

void DeviceMonitor::relayRemoval(const HidDeviceInfo &device)
{
    // Taking the mark out uses it up: one reported loss silences one removal.
    if (m_lost.remove(device.id))
        return;
    if (shouldMonitor() && HidDiscovery::qualifies(device))
        emit deviceRemoved(device);
}

} // namespace zt
