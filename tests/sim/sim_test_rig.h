// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sim/simulated_backend.h"
#include "sim/simulated_mouse.h"

#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <qcoro/qcorotask.h>

namespace zt::test {

/// A 64-byte command frame: report ID 240, then `bytes` from frame byte 1 on, zeros after.
inline QByteArray commandFrame(const QByteArray &bytes)
{
    return (char(0xF0) + bytes).leftJustified(64, char(0));
}

/// A 63-byte answer body whose first bytes are `bytes`, zeros after.
inline QByteArray body(const QByteArray &bytes)
{
    return bytes.leftJustified(SimulatedMouse::BODY_SIZE, char(0));
}

/// One open handle on a simulated device, with every input report it receives.
struct Rig
{
    explicit Rig(SimulatedBackend::Mode mode = SimulatedBackend::Mode::Cable,
                 SimOptions options = {})
        : backend(mode, std::move(options))
    {
        open(backend.enumerate().value(0));
    }

    void open(const HidDeviceInfo &info)
    {
        auto result = QCoro::waitFor(backend.open(info));
        handle = std::move(result.handle);
        reports.reset();
        if (handle)
            reports = std::make_unique<QSignalSpy>(handle.get(), &HidHandle::inputReport);
    }

    SimulatedMouse *mouse() const { return backend.cable() ? backend.cable() : backend.receiver(); }

    bool write(const QByteArray &report) { return QCoro::waitFor(handle->write(report)); }

    /// The report ID and body of input report `i`.
    quint8 idAt(int i) const { return reports->at(i).at(0).value<quint8>(); }
    QByteArray bodyAt(int i) const { return reports->at(i).at(1).toByteArray(); }

    /// Sends a command frame and yields the body of the next input report (empty if none).
    QByteArray exchange(const QByteArray &frame)
    {
        const qsizetype before = reports->size();
        if (!write(frame))
            return {};
        if (reports->size() == before && !reports->wait(2000))
            return {};
        return bodyAt(int(before));
    }

    /// Asks the mouse for its pairing report, which goes behind everything already queued, and
    /// yields the bodies received up to it: shows what a command did not answer, without
    /// waiting out a time-out.
    QList<QByteArray> drainUntilMarker(SimulatedMouse *source)
    {
        source->pushMatch();
        QList<QByteArray> bodies;
        for (;;) {
            if (reports->isEmpty() && !reports->wait(2000))
                return bodies;
            const QByteArray b = reports->takeFirst().at(1).toByteArray();
            if (quint8(b.at(0)) == 19 && quint8(b.at(1)) == 226)
                return bodies;
            bodies << b;
        }
    }

    SimulatedBackend backend;
    std::unique_ptr<HidHandle> handle;
    std::unique_ptr<QSignalSpy> reports;
};

} // namespace zt::test
