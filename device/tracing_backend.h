// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "device/hid_backend.h"

#include <QElapsedTimer>
#include <QPointer>

class QIODevice;

namespace zt {

/// Wraps any backend and writes one line per output and input report to a QIODevice:
/// "12.345 out f0 0f 00 ..." (milliseconds since the trace began, direction, every byte of the
/// report with its report ID first), so that a trace can go with a bug report.
class TracingBackend : public HidBackend
{
    Q_OBJECT
public:
    /// Traces `inner` (not owned) into `out` (not owned, already open for writing).
    TracingBackend(HidBackend *inner, QIODevice *out, QObject *parent = nullptr);

    QList<HidDeviceInfo> enumerate() override;
    QCoro::Task<HidOpenResult> open(HidDeviceInfo info) override;

    /// The backend being traced.
    HidBackend *inner() const { return m_inner; }
    /// Writes one trace line; `report` starts with its report ID.
    void trace(const char *direction, const QByteArray &report);
    /// One trace line as it is written, without the line end.
    static QString formatLine(double elapsedMs, const char *direction, const QByteArray &report);

private:
    QPointer<HidBackend> m_inner;
    QPointer<QIODevice> m_out;
    QElapsedTimer m_clock;
};

} // namespace zt
