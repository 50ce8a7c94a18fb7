#include "device/device_monitor.h"

#include "device/device_log.h"

namespace zt {

namespace {
const QString connectEvent = QStringLiteral("connect");
const QString removeEvent = QStringLiteral("remove");
} // namespace

DeviceMonitor::DeviceMonitor(HidBackend *backend, QObject *parent)
    : QObject(parent), m_backend(backend)
{
    m_listeners.insert(connectEvent, std::make_shared<const QList<Entry>>());
    m_listeners.insert(removeEvent, std::make_shared<const QList<Entry>>());
}

void DeviceMonitor::startMonitoring()
{
    m_shouldMonitor = true;
    if (m_subscribed || !m_backend)
        return;
    m_subscribed = true;
    connect(m_backend, &HidBackend::deviceArrived, this,
            [this](const HidDeviceInfo &device) { deliver(connectEvent, device); });
    connect(m_backend, &HidBackend::deviceRemoved, this,
            [this](const HidDeviceInfo &device) { deliver(removeEvent, device); });
}

void DeviceMonitor::stopMonitoring()
{
    m_shouldMonitor = false;
}

void DeviceMonitor::on(const QString &event, const void *key, Listener listener)
{
    auto it = m_listeners.find(event);
    if (it == m_listeners.end()) {
        qCWarning(lcDevice) << "unknown device event" << event;
        return;
    }
    // A new list: a delivery in progress keeps the list it started with.
    auto list = std::make_shared<QList<Entry>>(**it);
    list->append({key, std::move(listener)});
    *it = std::move(list);
}

void DeviceMonitor::off(const QString &event, const void *key)
{
    auto it = m_listeners.find(event);
    if (it == m_listeners.end())
        return;
    auto list = std::make_shared<QList<Entry>>(**it);
    list->removeIf([key](const Entry &e) { return e.key == key; });
    *it = std::move(list);
}

void DeviceMonitor::deliver(const QString &event, const HidDeviceInfo &device)
{
    if (!m_shouldMonitor)
        return;
    const ListenerList list = m_listeners.value(event);
    for (const Entry &entry : *list)
        entry.listener(device);
}

} // namespace zt
