#pragma once

#include "device/hid_backend.h"

#include <QHash>
#include <QObject>
#include <functional>
#include <memory>

namespace zt {

/// Relays the backend's device arrivals ("connect") and removals ("remove") to listeners while
/// monitoring is on. One per page, shared by everything in it.
class DeviceMonitor : public QObject
{
    Q_OBJECT
public:
    using Listener = std::function<void(const HidDeviceInfo &)>;

    explicit DeviceMonitor(HidBackend *backend, QObject *parent = nullptr);

    /// Turns delivery on, subscribing to the backend the first time.
    void startMonitoring();
    /// Turns delivery off for every listener; the subscription stays.
    void stopMonitoring();
    /// Appends a listener for "connect" or "remove" under `key`.
    void on(const QString &event, const void *key, Listener listener);
    /// Removes every listener of `key` for the event.
    void off(const QString &event, const void *key);

    bool shouldMonitor() const { return m_shouldMonitor; }
    bool isSubscribed() const { return m_subscribed; }

private:
    struct Entry
    {
        const void *key;
        Listener listener;
    };
    using ListenerList = std::shared_ptr<const QList<Entry>>;

    void deliver(const QString &event, const HidDeviceInfo &device);

    HidBackend *m_backend;
    bool m_shouldMonitor = false;
    bool m_subscribed = false;
    QHash<QString, ListenerList> m_listeners;
};

} // namespace zt
