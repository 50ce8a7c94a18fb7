// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/simulated_handle.h"

#include "sim/simulated_mouse.h"

namespace zt {

// Ties one opened device object to its SimulatedMouse: writes go to takeOutputReport, and the
// mouse's reportSent and deviceObjectGone come back as inputReport and lost. Both directions are
// matched on the device id, so a handle from before a replug stays dead and a new one must be
// opened. Without a mouse nothing is connected and writes simply succeed while the handle is open.
SimulatedHandle::SimulatedHandle(HidDeviceInfo info, SimulatedMouse *mouse, QObject *parent)
    : HidHandle(parent), m_info(std::move(info)), m_mouse(mouse), m_foreign(mouse == nullptr)
{
    if (m_mouse) {
        connect(m_mouse, &SimulatedMouse::reportSent, this, &SimulatedHandle::onReport);
        connect(m_mouse, &SimulatedMouse::deviceObjectGone, this, &SimulatedHandle::onGone);
    }
}

SimulatedHandle::~SimulatedHandle()
{
    close();
}

QCoro::Task<bool> SimulatedHandle::write(QByteArray report)
{
    if (!m_open)
        co_return false;
    if (m_foreign)
        co_return true;
    if (!m_mouse)
        co_return false;
    // Nothing of the handle is touched after the await: it may be destroyed meanwhile.
    SimulatedMouse *mouse = m_mouse;
    co_return co_await mouse->takeOutputReport(m_info.id, std::move(report));
}

void SimulatedHandle::close()
{
    if (!m_open)
        return;
    m_open = false;
    if (m_mouse)
        disconnect(m_mouse, nullptr, this, nullptr);
}

void SimulatedHandle::onReport(quint64 deviceId, quint8 reportId, const QByteArray &body)
{
    if (m_open && deviceId == m_info.id)
        emit inputReport(reportId, body);
}

void SimulatedHandle::onGone(quint64 deviceId)
{
    if (!m_open || deviceId != m_info.id)
        return;
    // Closed before the signal, so that a listener already finds isOpen() false.
    close();
    emit lost();
}

} // namespace zt
