// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz/scripted_backend.h"

#include "sim/simulated_backend.h"

#include <QTimer>
#include <cstdio>

namespace zt::fuzz {

namespace {

constexpr quint8 COMMAND_REPORT_ID = 240;
constexpr quint8 UPDATE_REPORT_ID = 171;

} // namespace

// Every byte string is a valid script. The bytes 02 03 41 42 give one step with flags 2 and body
// 41 42, since mid() stops at the end; a lone flags byte gives an empty body.
QList<ScriptStep> ScriptStep::parse(const QByteArray &script)
{
    QList<ScriptStep> steps;
    qsizetype at = 0;
    while (at < script.size()) {
        ScriptStep step;
        step.flags = quint8(script[at++]);
        const int length = at < script.size() ? quint8(script[at++]) : 0;
        step.body = script.mid(at, length).left(ScriptedBackend::BODY_SIZE);
        // Moves on by the stated length, not the kept one: a length of 200 skips 200 bytes though
        // the body keeps 63.
        at += length;
        steps.append(step);
    }
    return steps;
}

QByteArray ScriptStep::serialize(const QList<ScriptStep> &steps)
{
    QByteArray script;
    for (const auto &step : steps) {
        script.append(char(step.flags));
        // The length has one byte to fit in; bodies from parse() hold at most 63 bytes.
        script.append(char(step.body.size()));
        script.append(step.body);
    }
    return script;
}

ScriptedBackend::ScriptedBackend(QList<ScriptStep> script, int vendorId,
                                 std::chrono::milliseconds late, QObject *parent)
    : HidBackend(parent), m_script(std::move(script)), m_late(late)
{
    m_device.id = 1;
    m_device.path = "/dev/scripted1";
    m_device.vendorId = vendorId;
    m_device.productId = SimulatedBackend::PRODUCT_ID;
    m_device.productName = QStringLiteral("ZT460RX Gaming Mouse");
    m_device.collections = SimulatedBackend::mouseCollections();
    m_device.simulated = true;
}

ScriptedBackend::~ScriptedBackend() = default;

QList<HidDeviceInfo> ScriptedBackend::enumerate()
{
    return m_plugged ? QList<HidDeviceInfo>{m_device} : QList<HidDeviceInfo>{};
}

QCoro::Task<HidOpenResult> ScriptedBackend::open(HidDeviceInfo info)
{
    HidOpenResult result;
    if (!m_plugged || info.path != m_device.path) {
        result.error = HidOpenError::NotFound;
        result.message = QStringLiteral("no such device");
        co_return result;
    }
    auto handle = std::make_unique<ScriptedHandle>(this, m_device);
    // The caller owns the handle; the list holds a QPointer that turns null once the handle is
    // destroyed, which unplug() checks.
    m_handles.append(handle.get());
    result.handle = std::move(handle);
    co_return result;
}

void ScriptedBackend::unplug()
{
    if (!m_plugged)
        return;
    // Cleared before any signal, so that a slot calling enumerate(), open() or unplug() already
    // finds the device gone.
    m_plugged = false;
    for (const auto &handle : std::as_const(m_handles))
        if (handle)
            handle->lose();
    emit deviceRemoved(m_device);
}

bool ScriptedBackend::takeWrite(ScriptedHandle *handle, const QByteArray &report)
{
    ++m_writes;
    // Set by whoever replays a finding to see the conversation; the fuzzer runs it silent.
    static const bool trace = qEnvironmentVariableIsSet("ZT_FUZZ_TRACE");
    if (trace)
        std::fprintf(stderr, "write %d: %s\n", m_writes, report.left(24).toHex(' ').constData());
    const quint8 id = report.isEmpty() ? 0 : quint8(report[0]);
    // With the steps Follow, 0, Silent the first write uses two steps and gets two replies, the
    // second gets none, and a third finds the script used up and still succeeds.
    while (m_next < m_script.size()) {
        const ScriptStep &step = m_script.at(m_next++);
        // Refuse wins over Lose, and both over Silent. A reply queued by an earlier Follow step
        // can still arrive after a refusal, but not after a loss, which closes the handle.
        if (step.flags & ScriptStep::Refuse)
            return false;
        if (step.flags & ScriptStep::Lose) {
            unplug();
            return false;
        }
        if (!(step.flags & ScriptStep::Silent)) {
            const quint8 other = id == COMMAND_REPORT_ID ? UPDATE_REPORT_ID : COMMAND_REPORT_ID;
            const quint8 replyId = (step.flags & ScriptStep::OtherId) ? other : id;
            const auto delay =
                (step.flags & ScriptStep::Late) ? m_late : std::chrono::milliseconds(0);
            if (trace)
                std::fprintf(stderr, "  reply %d%s: %s\n", replyId, delay.count() ? " late" : "",
                             step.body.toHex(' ').constData());
            handle->reply(replyId, step.body, delay);
        }
        if (!(step.flags & ScriptStep::Follow))
            break;
    }
    return true;
}

ScriptedHandle::ScriptedHandle(ScriptedBackend *backend, HidDeviceInfo info)
    : m_backend(backend), m_info(std::move(info))
{
}

QCoro::Task<bool> ScriptedHandle::write(QByteArray report)
{
    if (!m_open || !m_backend)
        co_return false;
    co_return m_backend->takeWrite(this, report);
}

// Even a zero delay goes through the timer, so no reply arrives inside write(). The context object
// cancels the call when the handle is destroyed, and m_open is read on delivery, so a reply due
// after close() or lose() is dropped.
void ScriptedHandle::reply(quint8 reportId, QByteArray body, std::chrono::milliseconds delay)
{
    // From the event loop, as a reader thread hands reports over.
    QTimer::singleShot(delay, this, [this, reportId, body = std::move(body)] {
        if (m_open)
            emit inputReport(reportId, body);
    });
}

void ScriptedHandle::lose()
{
    if (!m_open)
        return;
    // Closed before the signal, so a write() from a slot of lost() fails.
    m_open = false;
    emit lost();
}

} // namespace zt::fuzz
