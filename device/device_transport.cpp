// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/device_transport.h"

#include "device/device_link.h"
#include "device/device_log.h"
#include "device/hid_connection.h"
#include "wire/mouse_wire.h"

#include <algorithm>

namespace zt {

namespace {

/// Suspends a caller until the queue has run its command.
struct CompletionAwaiter
{
    std::shared_ptr<CommandCompletion> completion;

    bool await_ready() const noexcept { return completion->answer.has_value(); }
    void await_suspend(std::coroutine_handle<> handle) noexcept { completion->waiter = handle; }
    CommandAnswer await_resume() { return std::move(*completion->answer); }
};

/// The caller's bytes from byte 0, padded with zeros to 64; nothing for more than 64.
std::optional<QByteArray> makeFrame(const QByteArray &bytes)
{
    if (bytes.size() > wire::FRAME_SIZE)
        return std::nullopt;
    QByteArray frame = bytes;
    frame.append(wire::FRAME_SIZE - bytes.size(), '\0');
    return frame;
}

void complete(CommandCompletion &completion, CommandAnswer answer)
{
    completion.answer = std::move(answer);
    if (auto waiter = std::exchange(completion.waiter, {}))
        waiter.resume();
}

} // namespace

DeviceTransport::DeviceTransport(DeviceLink *link, QString address)
    : m_address(std::move(address)), m_hid(link->connection(m_address)),
      m_queue(link->commandQueueWrapper(m_address))
{
}

QCoro::Task<QByteArray> DeviceTransport::sendDeviceData(QByteArray bytes)
{
    auto sending = sendCommand(std::move(bytes));
    CommandAnswer answer = co_await sending;
    co_return std::move(answer.body);
}

QCoro::Task<CommandAnswer> DeviceTransport::sendCommand(QByteArray bytes)
{
    const auto frame = makeFrame(bytes);
    if (!frame) {
        // A cut frame could write the wrong memory; it is not sent at all.
        qCWarning(lcDevice) << "command of" << bytes.size() << "bytes is longer than a frame;"
                            << "not sent";
        co_return CommandAnswer{{}, CommandAnswer::Outcome::NotSent};
    }
    auto completion = std::make_shared<CommandCompletion>();
    m_queue->commandQueue.push_back({*frame, completion});
    if (!m_queue->isFlushing)
        runQueue(m_queue, m_hid); // not awaited: the loop completes each command itself
    // Named, not a temporary: GCC 12 destroys an aggregate temporary of a co_await twice.
    CompletionAwaiter awaiter{completion};
    CommandAnswer answer = co_await awaiter;
    co_return answer;
}

QCoro::Task<> DeviceTransport::runQueue(std::shared_ptr<CommandQueueRecord> queue,
                                        QPointer<HidConnection> hid)
{
    if (queue->isFlushing)
        co_return;
    queue->isFlushing = true;
    // Every value that lives across a co_await is named here, outside the loop: GCC 12 destroys
    // some co_await temporaries and loop-scoped locals twice.
    std::shared_ptr<CommandCompletion> completion;
    QByteArray frame;
    CommandAnswer answer;
    while (!queue->commandQueue.empty()) {
        frame = std::move(queue->commandQueue.front().frame);
        completion = std::move(queue->commandQueue.front().completion);
        queue->commandQueue.pop_front();
        QCoro::Task<CommandAnswer> step = writeAndRead(queue, hid, frame);
        answer = co_await step;
        complete(*completion, std::move(answer));
        completion.reset();
    }
    queue->isFlushing = false;
}

QCoro::Task<CommandAnswer> DeviceTransport::writeAndRead(std::shared_ptr<CommandQueueRecord> queue,
                                                         QPointer<HidConnection> hid,
                                                         QByteArray frame)
{
    const CommandAnswer gone{{}, CommandAnswer::Outcome::DeviceGone};
    if (!hid)
        co_return gone;
    const auto command = static_cast<quint8>(frame[wire::COMMAND_BYTE]);
    const std::chrono::milliseconds timeout = hid->readTimeout();
    // Reports from the moment of writing count: the answer may overtake the write's completion.
    const MonotonicClock clock = hid->clock();
    const auto since = clock.now();
    QCoro::Task<bool> write = hid->hid_write(std::move(frame));
    const bool written = co_await write;
    if (!hid)
        co_return gone;
    if (!written)
        qCWarning(lcDevice).noquote()
            << "write failed:" << hid->productName() << "command" << command << hid->openError();

    // A report carrying another command's code is another program's answer (every program
    // that has the mouse open sees every report) or a spoilt one: the wait goes on for this
    // command's own, and only when none comes is that report its answer.
    auto other = std::make_shared<QByteArray>();
    // Named for the same compiler fault as above: a converted temporary dies twice.
    HidConnection::ReportFilter accept = [queue, command, clock, other](const QByteArray &body) {
        if (!queue->takesAsAnswer(command, body, clock.now()))
            return false;
        const auto code = static_cast<quint8>(body[wire::KIND_BYTE]);
        if (code == command ||
            std::find(wire::COMMANDS.begin(), wire::COMMANDS.end(), code) == wire::COMMANDS.end())
            return true;
        if (other->isEmpty())
            *other = body;
        return false;
    };
    QCoro::Task<QByteArray> read = hid->readP(std::move(accept), since);
    QByteArray answer = co_await read;
    if (!answer.isEmpty())
        co_return CommandAnswer{std::move(answer), CommandAnswer::Outcome::Answered};
    // A closed connection never reopens: an address stands for one device object.
    if (!hid || !hid->isOpen())
        co_return gone;
    if (!other->isEmpty())
        co_return CommandAnswer{*other, CommandAnswer::Outcome::Answered};
    queue->noteTimeout(command, clock.now(), timeout);
    co_return CommandAnswer{{}, CommandAnswer::Outcome::TimedOut};
}

HidConnection *DeviceTransport::getHID() const
{
    return m_hid;
}

int DeviceTransport::getVendorIdId() const
{
    return m_hid ? m_hid->vendorId() : -1;
}

int DeviceTransport::getProductId() const
{
    return m_hid ? m_hid->productId() : -1;
}

} // namespace zt
