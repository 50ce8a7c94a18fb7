// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/fake_hid_backend.h"

#include <QTimer>
#include <qcoro/qcorotimer.h>

namespace zt::test {

// Stands in for the HID system in memory: devices are list entries, and opening a plugged one
// yields a handle that logs each accepted write in the backend and sends the responder's replies
// by timer. Taking a device out closes its handles and emits their lost signals first; only then
// does unplug announce the removal. The opener owns the handle, while the backend keeps just a
// guarded pointer that turns null with it.
FakeHidBackend::FakeHidBackend(QObject *parent) : HidBackend(parent)
{
    m_clock.start();
}

HidDeviceInfo FakeHidBackend::mouseInfo(int vendorId, QString productName)
{
    HidDeviceInfo info;
    info.vendorId = vendorId;
    info.productId = 0x2255;
    info.productName = std::move(productName);
    info.collections = {{1, 2}, {0xFF01, 0x10}, {0xFFAB, 1}};
    return info;
}

FakeHidBackend::Responder FakeHidBackend::echoResponder(int delayMs)
{
    // A write of bytes 5, 15, 1 is answered by report 5 with the body 15, 1.
    return [delayMs](const QByteArray &report) {
        return QList<FakeReply>{{delayMs, quint8(report[0]), report.mid(1)}};
    };
}

HidDeviceInfo FakeHidBackend::plug(HidDeviceInfo info)
{
    info.id = m_nextId++;
    if (info.path.isEmpty())
        info.path = "/dev/fake" + QByteArray::number(info.id);
    m_devices.append(info);
    emit deviceArrived(info);
    return info;
}

void FakeHidBackend::unplug(quint64 id)
{
    if (const std::optional<HidDeviceInfo> info = take(id))
        emit deviceRemoved(*info);
}

void FakeHidBackend::unplugSilently(quint64 id)
{
    take(id);
}

std::optional<HidDeviceInfo> FakeHidBackend::take(quint64 id)
{
    const auto it = std::find_if(m_devices.begin(), m_devices.end(),
                                 [id](const HidDeviceInfo &d) { return d.id == id; });
    if (it == m_devices.end())
        return std::nullopt;
    // Copied before the erase, which destroys the element; the device is already off the list when
    // its handles emit lost.
    const HidDeviceInfo info = *it;
    m_devices.erase(it);
    for (const auto &handle : std::as_const(m_handles))
        if (handle && handle->info().id == id)
            static_cast<FakeHidHandle *>(handle.data())->loseDevice();
    return info;
}

HidDeviceInfo FakeHidBackend::replug(quint64 id)
{
    for (const HidDeviceInfo &d : std::as_const(m_devices)) {
        if (d.id == id) {
            // The copy must come first, since unplug erases the element d refers to. It keeps its
            // path, but plug gives it a new id.
            HidDeviceInfo again = d;
            unplug(id);
            return plug(again);
        }
    }
    return {};
}

void FakeHidBackend::push(quint8 reportId, const QByteArray &body)
{
    for (const auto &handle : std::as_const(m_handles))
        if (handle && handle->isOpen())
            emit handle->inputReport(reportId, body);
}

QList<int> FakeHidBackend::commands() const
{
    QList<int> codes;
    // A report shorter than two bytes yields -1, so positions still match those in writes().
    for (const Write &w : m_writes)
        codes.append(w.report.size() > 1 ? quint8(w.report[1]) : -1);
    return codes;
}

QList<HidDeviceInfo> FakeHidBackend::enumerate()
{
    return m_devices;
}

QCoro::Task<HidOpenResult> FakeHidBackend::open(HidDeviceInfo info)
{
    ++m_openCount;
    if (m_openDelayMs > 0) {
        QCoro::Task<> delay = QCoro::sleepFor(std::chrono::milliseconds(m_openDelayMs));
        co_await delay;
    }
    HidOpenResult result;
    // Checked after the delay, so a device unplugged meanwhile gives NotFound, which also wins
    // over a scripted error.
    const bool present = std::any_of(m_devices.cbegin(), m_devices.cend(),
                                     [&](const HidDeviceInfo &d) { return d.id == info.id; });
    if (!present) {
        result.error = HidOpenError::NotFound;
    } else if (m_openError != HidOpenError::None) {
        result.error = m_openError;
        result.message = QStringLiteral("scripted failure");
    } else {
        auto handle = std::make_unique<FakeHidHandle>(this, info);
        m_handles.append(handle.get());
        result.handle = std::move(handle);
    }
    co_return result;
}

FakeHidHandle::FakeHidHandle(FakeHidBackend *backend, HidDeviceInfo info)
    : m_backend(backend), m_info(std::move(info))
{
}

QCoro::Task<bool> FakeHidHandle::write(QByteArray report)
{
    if (!m_open || !m_backend || m_backend->m_writesFail)
        co_return false;
    m_backend->recordWrite(report);
    if (m_backend->m_responder) {
        for (const FakeReply &reply : m_backend->m_responder(report)) {
            // Even a delay of 0 waits for the event loop, so write finishes first. Destroying the
            // handle cancels the reply, and m_open is tested again in case it was closed or lost
            // meanwhile.
            QTimer::singleShot(reply.delayMs, this, [this, reply] {
                if (m_open)
                    emit inputReport(reply.reportId, reply.body);
            });
        }
    }
    co_return true;
}

void FakeHidHandle::loseDevice()
{
    if (!m_open)
        return;
    m_open = false;
    emit lost();
}

} // namespace zt::test
