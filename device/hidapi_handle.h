// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "device/hid_backend.h"

#include <QSet>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

struct hid_device_;

namespace zt {

/// One thread that runs jobs in the order they were posted.
class SerialWorker
{
public:
    SerialWorker();
    ~SerialWorker();
    SerialWorker(const SerialWorker &) = delete;
    SerialWorker &operator=(const SerialWorker &) = delete;

    /// Queues a job; it runs on the worker thread after every job posted before it.
    void post(std::function<void()> job);
    /// Runs the jobs still queued and ends the thread.
    void stop();

private:
    void run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    bool m_stopping = false;
    std::thread m_thread;
};

/// An open hidapi device: a reader thread hands input reports to the owning (GUI) thread, and
/// writes run on the handle's own worker thread. The device is closed only after both stopped.
class HidapiHandle final : public HidHandle
{
    Q_OBJECT
public:
    /// Takes ownership of `device`; `numberedReports` says whether input reports begin with
    /// their report ID; input reports with an ID in `droppedReportIds` are never delivered.
    HidapiHandle(hid_device_ *device, HidDeviceInfo info, bool numberedReports,
                 QSet<quint8> droppedReportIds = {}, QObject *parent = nullptr);
    ~HidapiHandle() override;

    const HidDeviceInfo &info() const override { return m_info; }
    QCoro::Task<bool> write(QByteArray report) override;
    void close() override;
    bool isOpen() const override;

private:
    void readLoop();
    void deliver(QByteArray raw);

    hid_device_ *m_device;
    HidDeviceInfo m_info;
    bool m_numberedReports;
    const QSet<quint8> m_droppedReportIds; // read by the reader thread, never changed
    std::atomic<bool> m_stopReading{false};
    std::atomic<bool> m_closing{false};
    std::atomic<bool> m_lost{false};
    SerialWorker m_writer;
    std::thread m_reader;
    bool m_closed = false;
};

} // namespace zt
