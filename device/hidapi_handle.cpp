// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/hidapi_handle.h"

#include "device/device_log.h"
#include "device/thread_await.h"

#include <hidapi/hidapi.h>

namespace zt {

namespace {
// Short, so that closing a handle never waits long for its reader.
constexpr int readPollMs = 20;
// Larger than any report the mouse sends, so that no report is cut.
constexpr int readBufferSize = 1024;
} // namespace

SerialWorker::SerialWorker() : m_thread([this] { run(); }) {}

SerialWorker::~SerialWorker()
{
    stop();
}

void SerialWorker::post(std::function<void()> job)
{
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void SerialWorker::stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    if (m_thread.joinable())
        m_thread.join();
}

void SerialWorker::run()
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            if (m_jobs.empty())
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        job();
    }
}

HidapiHandle::HidapiHandle(hid_device *device, HidDeviceInfo info, bool numberedReports,
                           QSet<quint8> droppedReportIds, QObject *parent)
    : HidHandle(parent), m_device(device), m_info(std::move(info)),
      m_numberedReports(numberedReports), m_droppedReportIds(std::move(droppedReportIds)),
      m_reader([this] { readLoop(); })
{
}

HidapiHandle::~HidapiHandle()
{
    close();
}

QCoro::Task<bool> HidapiHandle::write(QByteArray report)
{
    if (m_closed || m_lost || report.isEmpty())
        co_return false;
    hid_device *device = m_device;
    const std::atomic<bool> *closing = &m_closing;
    // The worker outlives every job posted to it: close() drains the queue before the handle
    // goes, and a job that runs while closing does not touch the device.
    // Named, not a temporary: GCC 12 destroys some co_await temporaries twice.
    detail::OffThread<bool> writing(
        [this](std::function<void()> job) { m_writer.post(std::move(job)); },
        [device, closing, report]() {
            if (closing->load())
                return false;
            const int written =
                hid_write(device, reinterpret_cast<const unsigned char *>(report.constData()),
                          static_cast<size_t>(report.size()));
            return written >= 0;
        });
    const bool ok = co_await writing;
    co_return ok;
}

void HidapiHandle::close()
{
    if (m_closed)
        return;
    m_closed = true;
    m_closing = true;
    m_writer.stop();
    m_stopReading = true;
    if (m_reader.joinable())
        m_reader.join();
    hid_close(m_device);
    m_device = nullptr;
}

bool HidapiHandle::isOpen() const
{
    return !m_closed && !m_lost;
}

void HidapiHandle::readLoop()
{
    QByteArray buffer(readBufferSize, Qt::Uninitialized);
    while (!m_stopReading) {
        const int n = hid_read_timeout(m_device, reinterpret_cast<unsigned char *>(buffer.data()),
                                       static_cast<size_t>(buffer.size()), readPollMs);
        // A pointer or keyboard collection on the same interface would otherwise put its input
        // between a command and its answer; dropped here, before it reaches the event queue.
        if (n > 0 && m_numberedReports &&
            m_droppedReportIds.contains(static_cast<quint8>(buffer.constData()[0])))
            continue;
        if (n > 0) {
            QByteArray raw(buffer.constData(), n);
            // Queued to the handle's thread; dropped by Qt if the handle is gone by then.
            QMetaObject::invokeMethod(
                this, [this, raw] { deliver(raw); }, Qt::QueuedConnection);
        } else if (n < 0) {
            m_lost = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (m_closed)
                        return;
                    qCInfo(lcDevice) << "device lost:" << m_info.path;
                    emit lost();
                },
                Qt::QueuedConnection);
            return;
        }
    }
}

void HidapiHandle::deliver(QByteArray raw)
{
    if (m_closed)
        return;
    if (m_numberedReports)
        emit inputReport(static_cast<quint8>(raw[0]), raw.mid(1));
    else
        emit inputReport(0, raw);
}

} // namespace zt
