// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "device/hid_backend.h"
#include "device/monotonic_clock.h"

#include <QHash>
#include <QObject>
#include <chrono>
#include <memory>

namespace zt {

class DeviceMonitor;
class HidConnection;
class HidDiscovery;
struct CommandQueueRecord;

/// Everything of the device link that lives as long as one page: the discovery with its cache
/// and addresses, the monitor, the connection registry and the command queues. What belongs to
/// a device object that went away (its address, cache entry, connection and queue) is dropped
/// once its queue has run out, so that re-plugging does not pile them up.
class DeviceLink : public QObject
{
    Q_OBJECT
public:
    /// `clock` orders the reports of every connection and bounds late answers.
    explicit DeviceLink(HidBackend *backend,
                        std::chrono::milliseconds readTimeout = std::chrono::milliseconds(500),
                        QObject *parent = nullptr, MonotonicClock clock = {});
    ~DeviceLink() override;

    HidBackend *backend() const { return m_backend; }
    HidDiscovery *discovery() { return m_discovery; }
    DeviceMonitor *monitor() { return m_monitor; }
    /// The address's connection: made on first use, reused after.
    HidConnection *connection(const QString &address);
    /// The address's command queue record: made on first use, shared by its transports.
    std::shared_ptr<CommandQueueRecord> commandQueueWrapper(const QString &address);
    /// Whether no command of any address is queued or waiting for its answer.
    bool isIdle() const;
    /// How many connections the registry holds.
    qsizetype connectionCount() const { return m_connections.size(); }
    /// How long a command waits for its answer.
    std::chrono::milliseconds readTimeout() const { return m_readTimeout; }

private:
    void forgetDevice(const HidDeviceInfo &device);
    void release(const QString &address);

    HidBackend *m_backend;
    std::chrono::milliseconds m_readTimeout;
    MonotonicClock m_clock;
    HidDiscovery *m_discovery;
    DeviceMonitor *m_monitor;
    QHash<QString, HidConnection *> m_connections;
    QHash<QString, std::shared_ptr<CommandQueueRecord>> m_queues;
};

} // namespace zt
