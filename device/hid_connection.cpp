// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/hid_connection.h"

#include "device/device_log.h"
#include "device/hid_discovery.h"
#include "device/hid_platform.h"

#include <qcoro/qcorosignal.h>

namespace zt {

namespace {

// Nothing reads the buffer while no command runs; this keeps an idle page from collecting
// every pushed report forever. Far more than one command's worth of reports.
constexpr qsizetype maxPendingReports = 256;

} // namespace

/// Wakes one timed read.
class ReadWaiter : public QObject
{
    Q_OBJECT
signals:
    // Emitted for an accepted report, and also fired by deviceLost; readP tells the two apart by
    // its own flag.
    void arrived();
};

// Copies the cache entry once, so later cache changes do not reach this connection. An unknown
// address leaves no device, and open() then yields false.
HidConnection::HidConnection(HidBackend *backend, const HidDiscovery *discovery, QString address,
                             std::chrono::milliseconds readTimeout, MonotonicClock clock,
                             QObject *parent)
    : QObject(parent), m_backend(backend), m_readTimeout(readTimeout), m_clock(std::move(clock))
{
    const auto it = discovery->hid_cache().constFind(address);
    if (it == discovery->hid_cache().constEnd()) {
        setOpenError(HidOpenError::NotFound, {});
        return;
    }
    m_vendorId = it->vendorId;
    m_productId = it->productId;
    m_productName = it->productName;
    m_address = it->address;
    m_device = it->device;
    open(); // not awaited: writes wait for it
}

HidConnection::~HidConnection() = default;

// Makes one attempt in the connection's life. Callers during it wait for openFinished, and later
// ones get the present state, so a failed or lost connection is not opened again.
QCoro::Task<bool> HidConnection::open()
{
    if (!m_device)
        co_return false;
    if (m_state == OpenState::Opening) {
        QPointer self(this);
        auto opened = qCoro(this, &HidConnection::openFinished);
        co_await opened;
        co_return self && self->isOpen();
    }
    if (m_state != OpenState::Closed)
        co_return isOpen();

    // Set before the wait, so that a second call joins this attempt instead of opening another
    // handle.
    m_state = OpenState::Opening;
    QPointer self(this);
    QCoro::Task<HidOpenResult> opening = m_backend->open(*m_device);
    HidOpenResult result = co_await opening;
    // If the connection was destroyed meanwhile, the result still owns the handle, and its end
    // closes the device.
    if (!self)
        co_return false;
    if (!result.handle) {
        m_state = OpenState::Failed;
        setOpenError(result.error, result.message);
        qCWarning(lcDevice).noquote() << "open failed:" << m_productName << m_openError;
        emit openFinished(false);
        co_return false;
    }
    m_handle = std::move(result.handle);
    m_state = OpenState::Open;
    // Connected before openFinished, which wakes waiting writers: an answer to their frame must
    // find route() listening.
    setupListeners();
    emit openFinished(true);
    co_return true;
}

bool HidConnection::isOpen() const
{
    return m_state == OpenState::Open && m_handle && m_handle->isOpen();
}

void HidConnection::setupListeners()
{
    connect(m_handle.get(), &HidHandle::inputReport, this,
            [this](quint8, const QByteArray &body) { route(body); });
    connect(m_handle.get(), &HidHandle::lost, this, [this] {
        // The node is let go at once: a dead node held open keeps a re-plugged mouse beside it.
        m_handle->close();
        // The state changes before deviceLost goes out, because a read woken by that signal
        // returns to a caller that asks isOpen() to tell a lost device from a time-out.
        m_state = OpenState::Failed;
        setOpenError(HidOpenError::NotFound, {});
        emit deviceLost();
    });
}

void HidConnection::setOpenError(HidOpenError kind, const QString &detail)
{
    switch (kind) {
    case HidOpenError::None:
        m_openError.clear();
        break;
    case HidOpenError::PermissionDenied:
        m_openError = hid_platform::permissionFix();
        break;
    case HidOpenError::NotFound:
        m_openError = deviceGoneMessage();
        break;
    case HidOpenError::Failed:
        m_openError = detail.isEmpty() ? tr("The device could not be opened.")
                                       : tr("The device could not be opened: %1").arg(detail);
        break;
    }
}

QString HidConnection::deviceGoneMessage()
{
    return tr("The device is no longer connected.");
}

void HidConnection::addListeners(std::function<void(const QByteArray &body)> handler)
{
    // One handler at a time: a new one replaces the last.
    m_handler = std::move(handler);
}

// Offers a report to the waiting reader or, with none waiting, buffers it with its arrival time. A
// report that the reader refuses is not buffered. The handler gets the report in every case.
void HidConnection::route(const QByteArray &body)
{
    if (!m_readers.isEmpty()) {
        const Reader &reader = m_readers.front();
        if (!reader.accept || reader.accept(body)) {
            // Moved out and removed before the call, since the callback may start another read(),
            // which clears m_readers.
            ReportCallback callback = std::move(m_readers.front().callback);
            m_readers.removeFirst();
            callback(body);
        }
    } else {
        // At the limit the oldest goes: the 257th report pushes out the first.
        if (m_pending.size() >= maxPendingReports)
            m_pending.removeFirst();
        m_pending.append({m_clock.now(), body});
    }
    if (m_handler) {
        // A copy: the handler may install another one while it runs.
        const auto handler = m_handler;
        handler(body);
    }
}

// Serves the callback at once from the buffer and returns 0, or registers a reader and returns its
// id for cancelRead(). An earlier reader is dropped without being called, so at most one waits.
quint64 HidConnection::read(ReportCallback callback, ReportFilter accept,
                            std::optional<time_point> notBefore)
{
    m_readers.clear();
    // Without notBefore the limit is now, so reports buffered earlier do not count as answers.
    fastForwardGlobalBuffer(notBefore.value_or(m_clock.now()));
    while (!m_pending.isEmpty()) {
        // Refused reports leave the buffer too; a later read does not see them.
        const PendingReport report = m_pending.takeFirst();
        if (!accept || accept(report.message)) {
            callback(report.message);
            return 0;
        }
    }
    const quint64 id = ++m_nextReaderId;
    m_readers.append({id, std::move(callback), std::move(accept)});
    return id;
}

void HidConnection::cancelRead(quint64 id)
{
    m_readers.removeIf([id](const Reader &r) { return r.id == id; });
}

void HidConnection::fastForwardGlobalBuffer(time_point now)
{
    // Counting from the front is enough because route() appends in clock order. With stamps 10, 20
    // and 30 and a limit of 20, only the first is dropped; a report stamped exactly at the limit
    // stays.
    qsizetype drop = 0;
    while (drop < m_pending.size() && m_pending[drop].currTime < now)
        ++drop;
    m_pending.remove(0, drop);
}

// Turns read() into an awaitable with a time-out; time-out and loss both yield an empty body. The
// callback refers to locals of this coroutine, so its reader must not outlive it.
QCoro::Task<QByteArray> HidConnection::readP(ReportFilter accept, time_point notBefore)
{
    QPointer self(this);
    ReadWaiter waiter;
    QByteArray body;
    bool arrived = false;
    const quint64 id = read(
        [&](const QByteArray &b) {
            body = b;
            arrived = true;
            emit waiter.arrived();
        },
        std::move(accept), notBefore);
    // read() may have called back already from the buffer. The signal was then emitted with nobody
    // waiting, and a wait now would last the whole time-out.
    if (!arrived) {
        // A device that goes away will not answer: the wait ends with it.
        connect(this, &HidConnection::deviceLost, &waiter, &ReadWaiter::arrived);
        auto wakeUp = qCoro(&waiter, &ReadWaiter::arrived, m_readTimeout);
        co_await wakeUp;
    }
    // The reader is still registered after a time-out or loss; left there, the next report would
    // write into locals that are gone.
    if (!arrived && self)
        self->cancelRead(id);
    co_return body;
}

QCoro::Task<bool> HidConnection::hid_write(QByteArray frame)
{
    QPointer self(this);
    if (m_state == OpenState::Opening) {
        auto opened = qCoro(this, &HidConnection::openFinished);
        co_await opened;
    }
    // Covers an open that failed, a handle closed since, and a connection destroyed during the
    // wait.
    if (!self || !self->isOpen())
        co_return false;
    // No member is used after this wait, so the connection may go away during it without another
    // check.
    QCoro::Task<bool> write = self->m_handle->write(std::move(frame));
    const bool written = co_await write;
    co_return written;
}

} // namespace zt

#include "hid_connection.moc"
