#include "device/device_link.h"

#include "device/command_queue.h"
#include "device/device_monitor.h"
#include "device/hid_connection.h"
#include "device/hid_discovery.h"

#include <algorithm>

namespace zt {

DeviceLink::DeviceLink(HidBackend *backend, std::chrono::milliseconds readTimeout, QObject *parent)
    : QObject(parent), m_backend(backend), m_readTimeout(readTimeout),
      m_discovery(new HidDiscovery(backend, this)), m_monitor(new DeviceMonitor(backend, this))
{
}

DeviceLink::~DeviceLink() = default;

HidConnection *DeviceLink::connection(const QString &address)
{
    auto it = m_connections.find(address);
    if (it == m_connections.end())
        it = m_connections.insert(
            address, new HidConnection(m_backend, m_discovery, address, m_readTimeout, this));
    return *it;
}

std::shared_ptr<CommandQueueRecord> DeviceLink::commandQueueWrapper(const QString &address)
{
    auto it = m_queues.find(address);
    if (it == m_queues.end())
        it = m_queues.insert(address, std::make_shared<CommandQueueRecord>());
    return *it;
}

bool DeviceLink::isIdle() const
{
    return std::all_of(m_queues.cbegin(), m_queues.cend(), [](const auto &record) {
        return !record->isFlushing && record->commandQueue.empty();
    });
}

} // namespace zt
