// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/tracing_backend.h"

#include <QIODevice>

namespace zt {

namespace {

/// Forwards everything to the traced handle and records each report on the way.
class TracingHandle final : public HidHandle
{
public:
    TracingHandle(std::unique_ptr<HidHandle> inner, TracingBackend *tracer)
        : m_inner(std::move(inner)), m_tracer(tracer)
    {
        // The signal carries the report ID apart from the body, so it is put back in front: ID 5
        // with body 01 02 is traced as "05 01 02".
        connect(m_inner.get(), &HidHandle::inputReport, this,
                [this](quint8 reportId, const QByteArray &body) {
                    if (m_tracer)
                        m_tracer->trace("in", QByteArray(1, char(reportId)) + body);
                    // Told after the trace, so that a report written by a directly connected slot
                    // gets its line after the input that prompted it.
                    emit inputReport(reportId, body);
                });
        connect(m_inner.get(), &HidHandle::lost, this, &HidHandle::lost);
    }

    const HidDeviceInfo &info() const override { return m_inner->info(); }
    QCoro::Task<bool> write(QByteArray report) override
    {
        // Traced before the inner handle sees it and before the move below empties it: the line
        // shows a write that was asked for, even one the inner handle then refuses.
        if (m_tracer)
            m_tracer->trace("out", report);
        return m_inner->write(std::move(report));
    }
    void close() override { m_inner->close(); }
    bool isOpen() const override { return m_inner->isOpen(); }

private:
    std::unique_ptr<HidHandle> m_inner;
    // Becomes null when the backend is destroyed; a handle that outlives it keeps forwarding,
    // untraced.
    QPointer<TracingBackend> m_tracer;
};

} // namespace

TracingBackend::TracingBackend(HidBackend *inner, QIODevice *out, QObject *parent)
    : HidBackend(parent), m_inner(inner), m_out(out)
{
    m_clock.start();
    connect(inner, &HidBackend::deviceArrived, this, &HidBackend::deviceArrived);
    connect(inner, &HidBackend::deviceRemoved, this, &HidBackend::deviceRemoved);
}

QList<HidDeviceInfo> TracingBackend::enumerate()
{
    return m_inner ? m_inner->enumerate() : QList<HidDeviceInfo>();
}

QCoro::Task<HidOpenResult> TracingBackend::open(HidDeviceInfo info)
{
    // Set before the first suspension, as the backend may be destroyed while the open is pending.
    QPointer self(this);
    if (!m_inner)
        co_return HidOpenResult{nullptr, HidOpenError::Failed, QStringLiteral("no backend")};
    QCoro::Task<HidOpenResult> opening = m_inner->open(std::move(info));
    HidOpenResult result = co_await opening;
    // A failed open goes back as it came, with its error and message; if the backend is gone, the
    // handle goes back unwrapped.
    if (result.handle && self)
        result.handle = std::make_unique<TracingHandle>(std::move(result.handle), self);
    co_return result;
}

void TracingBackend::trace(const char *direction, const QByteArray &report)
{
    if (!m_out)
        return;
    // Nanoseconds to milliseconds: 12345678 gives 12.345678, which formatLine() writes as
    // "12.346".
    const double ms = double(m_clock.nsecsElapsed()) / 1e6;
    m_out->write(formatLine(ms, direction, report).toLatin1() + '\n');
}

QString TracingBackend::formatLine(double elapsedMs, const char *direction,
                                   const QByteArray &report)
{
    return QString::number(elapsedMs, 'f', 3) + u' ' + QLatin1String(direction) + u' ' +
           QString::fromLatin1(report.toHex(' '));
}

} // namespace zt
