// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "device/command_queue.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <chrono>
#include <memory>
#include <qcoro/qcorotask.h>

namespace zt {

class DeviceLink;
class HidConnection;

/// The command channel to one device address: commands run strictly one after another through
/// the address's first-in first-out queue, each written as one 64-byte frame and answered by
/// the next input report that answers it. A cheap handle; copies share the queue.
class DeviceTransport
{
public:
    DeviceTransport(DeviceLink *link, QString address);

    /// Queues one command and yields its answer body, or the empty answer after the read
    /// time-out; never fails.
    QCoro::Task<QByteArray> sendDeviceData(QByteArray bytes);
    /// As sendDeviceData, also telling why an answer is empty: no answer in time, or the
    /// connection closed or the device went away before it answered (going away during the
    /// wait ends it at once).
    QCoro::Task<CommandAnswer> sendCommand(QByteArray bytes);

    HidConnection *getHID() const;
    /// The connection's vendor ID (-1 when the address had no device entry).
    int getVendorIdId() const;
    /// The connection's product ID (-1 likewise).
    int getProductId() const;
    QString address() const { return m_address; }

private:
    static QCoro::Task<> runQueue(std::shared_ptr<CommandQueueRecord> queue,
                                  QPointer<HidConnection> hid);
    static QCoro::Task<CommandAnswer> writeAndRead(std::shared_ptr<CommandQueueRecord> queue,
                                                   QPointer<HidConnection> hid, QByteArray frame);

    QString m_address;
    QPointer<HidConnection> m_hid;
    std::shared_ptr<CommandQueueRecord> m_queue;
};

} // namespace zt
