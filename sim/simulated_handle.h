// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "device/hid_backend.h"

#include <QPointer>

namespace zt {

class SimulatedMouse;

/// An open handle on one device object of the simulated backend. Input reports arrive as
/// queued events on the handle's thread; a handle on a foreign device takes writes and never
/// answers.
class SimulatedHandle : public HidHandle
{
    Q_OBJECT
public:
    /// A handle on `info`, served by `mouse` (nullptr for a foreign device).
    SimulatedHandle(HidDeviceInfo info, SimulatedMouse *mouse, QObject *parent = nullptr);
    ~SimulatedHandle() override;

    const HidDeviceInfo &info() const override { return m_info; }
    /// Hands the report to the mouse; false once closed or once the device object is gone.
    QCoro::Task<bool> write(QByteArray report) override;
    void close() override;
    bool isOpen() const override { return m_open; }
    /// The mouse behind the handle (nullptr for a foreign device or once it is destroyed).
    SimulatedMouse *mouse() const { return m_mouse; }

private:
    void onReport(quint64 deviceId, quint8 reportId, const QByteArray &body);
    void onGone(quint64 deviceId);

    HidDeviceInfo m_info;
    QPointer<SimulatedMouse> m_mouse;
    bool m_foreign = false;
    bool m_open = true;
};

} // namespace zt
