// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/device_link.h"

#include "device/command_queue.h"
#include "device/device_monitor.h"
#include "device/hid_connection.h"
#include "device/hid_discovery.h"

#include <QTimer>
#include <algorithm>

namespace zt {

DeviceLink::DeviceLink(HidBackend *backend, std::chrono::milliseconds readTimeout, QObject *parent,
                       MonotonicClock clock)
    : QObject(parent), m_backend(backend), m_readTimeout(readTimeout), m_clock(std::move(clock)),
      m_discovery(new HidDiscovery(backend, this)), m_monitor(new DeviceMonitor(backend, this))
{
    if (m_backend)
        connect(m_backend, &HidBackend::deviceRemoved, this, &DeviceLink::forgetDevice);
}

DeviceLink::~DeviceLink() = default;

HidConnection *DeviceLink::connection(const QString &address)
{
    auto it = m_connections.find(address);
    if (it == m_connections.end()) {
        auto *connection =
            new HidConnection(m_backend, m_discovery, address, m_readTimeout, m_clock, this);
        // A lost handle ends the pages and the session as the device's removal does.
        connect(connection, &HidConnection::deviceLost, this, [this, connection] {
            if (const HidDeviceInfo *device = connection->device()) {
                const HidDeviceInfo lost = *device;
                m_monitor->reportLost(lost);
                forgetDevice(lost);
            }
        });
        it = m_connections.insert(address, connection);
    }
    return *it;
}

std::shared_ptr<CommandQueueRecord> DeviceLink::commandQueueWrapper(const QString &address)
{
    auto it = m_queues.find(address);
    if (it == m_queues.end())
        it = m_queues.insert(address, std::make_shared<CommandQueueRecord>());
    return *it;
}

void DeviceLink::forgetDevice(const HidDeviceInfo &device)
{
    const QString address = m_discovery->forget(device);
    if (!address.isEmpty())
        release(address);
}

void DeviceLink::release(const QString &address)
{
    const auto queue = m_queues.constFind(address);
    const bool busy =
        queue != m_queues.constEnd() && ((*queue)->isFlushing || !(*queue)->commandQueue.empty());
    if (busy) {
        // The commands still queued end within their time-outs, as the device is gone; a
        // running coroutine must not lose its connection under it.
        QTimer::singleShot(m_readTimeout, this, [this, address] { release(address); });
        return;
    }
    m_queues.remove(address);
    // Transports keep a guarded pointer: their later commands yield the empty answer. Deleted
    // from the event loop, as an input report or open of it may be on the stack.
    if (HidConnection *connection = m_connections.take(address))
        connection->deleteLater();
}

bool DeviceLink::isIdle() const
{
    return std::all_of(m_queues.cbegin(), m_queues.cend(), [](const auto &record) {
        return !record->isFlushing && record->commandQueue.empty();
    });
}

} // namespace zt
