// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "device/hid_backend.h"
#include "device/monotonic_clock.h"

#include <QObject>
#include <QPointer>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace zt {

class HidDiscovery;

/// The wrapper of one listed device: opens it once, writes output reports, and hands each input
/// report body to the read that waits for it or to the pending-report buffer. Every report also
/// goes to the single handler slot. DeviceLink keeps one connection per address, so the
/// per-address buffers live here.
class HidConnection : public QObject
{
    Q_OBJECT
public:
    using ReportCallback = std::function<void(const QByteArray &body)>;
    /// Says whether a report body is what a read waits for; a rejected report is not buffered.
    using ReportFilter = std::function<bool(const QByteArray &body)>;

    using time_point = MonotonicClock::time_point;

    /// Binds to the discovery's cache entry for `address` and starts opening it; `clock` stamps
    /// every report as it arrives.
    HidConnection(HidBackend *backend, const HidDiscovery *discovery, QString address,
                  std::chrono::milliseconds readTimeout = std::chrono::milliseconds(500),
                  MonotonicClock clock = {}, QObject *parent = nullptr);
    ~HidConnection() override;

    int vendorId() const { return m_vendorId; }
    int productId() const { return m_productId; }
    QString productName() const { return m_productName; }
    QString address() const { return m_address; }
    /// The device entry's device, or nullptr when the address had no entry.
    const HidDeviceInfo *device() const { return m_device ? &*m_device : nullptr; }

    /// Opens the device once; later calls wait for the same open. Yields whether it is open.
    QCoro::Task<bool> open();
    bool isOpen() const;
    /// Why the device could not be opened, for the user; empty while nothing failed.
    QString openError() const { return m_openError; }
    /// What openError says once the device went away.
    static QString deviceGoneMessage();

    /// Installs the one handler that sees every input report body, replacing an earlier one.
    void addListeners(std::function<void(const QByteArray &body)> handler);
    /// Hands the next accepted report (one that arrived at or after `notBefore`, now when not
    /// given) to `callback`, now or when it arrives. Forgets any earlier waiting read.
    /// Yields an id for cancelRead, or 0 when it was answered at once.
    quint64 read(ReportCallback callback, ReportFilter accept = {},
                 std::optional<time_point> notBefore = std::nullopt);
    /// Forgets a waiting read (its time ran out), so that no later report is lost to it.
    void cancelRead(quint64 id);
    /// Drops pending reports that arrived before `now`.
    void fastForwardGlobalBuffer(time_point now);
    /// The next report body that `accept` takes and that arrived at `notBefore` or later, or an
    /// empty one after the read time-out or once the device went away.
    QCoro::Task<QByteArray> readP(ReportFilter accept, time_point notBefore);
    /// Waits for the pending open and sends `frame` (frame[0] = report ID); false on failure.
    QCoro::Task<bool> hid_write(QByteArray frame);

    std::chrono::milliseconds readTimeout() const { return m_readTimeout; }
    /// The clock that stamps the reports.
    const MonotonicClock &clock() const { return m_clock; }

signals:
    /// The open attempt finished (successfully or not).
    void openFinished(bool ok);
    /// The open device went away.
    void deviceLost();

private:
    enum class OpenState
    {
        Closed,
        Opening,
        Open,
        Failed
    };
    struct PendingReport
    {
        time_point currTime;
        QByteArray message;
    };
    struct Reader
    {
        quint64 id;
        ReportCallback callback;
        ReportFilter accept;
    };

    void setupListeners();
    void route(const QByteArray &body);
    void setOpenError(HidOpenError kind, const QString &detail);

    HidBackend *m_backend;
    int m_vendorId = -1;
    int m_productId = -1;
    QString m_productName;
    QString m_address;
    std::optional<HidDeviceInfo> m_device;
    std::chrono::milliseconds m_readTimeout;
    MonotonicClock m_clock;

    OpenState m_state = OpenState::Closed;
    std::unique_ptr<HidHandle> m_handle;
    QString m_openError;

    QList<PendingReport> m_pending;
    QList<Reader> m_readers;
    quint64 m_nextReaderId = 0;
    std::function<void(const QByteArray &)> m_handler;
};

} // namespace zt
