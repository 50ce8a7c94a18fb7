#include "device/device_transport.h"

#include "device/device_link.h"
#include "device/device_log.h"
#include "device/hid_connection.h"
#include "wire/mouse_wire.h"

#include <QDateTime>

namespace zt {

namespace {

/// Suspends a caller until the queue has run its command.
struct CompletionAwaiter
{
    std::shared_ptr<CommandCompletion> completion;

    bool await_ready() const noexcept { return completion->answer.has_value(); }
    void await_suspend(std::coroutine_handle<> handle) noexcept { completion->waiter = handle; }
    QByteArray await_resume() { return std::move(*completion->answer); }
};

void complete(CommandCompletion &completion, QByteArray answer)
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

std::optional<QByteArray> DeviceTransport::makeFrame(const QByteArray &bytes)
{
    if (bytes.size() > FRAME_SIZE)
        return std::nullopt;
    QByteArray frame = bytes;
    frame.append(FRAME_SIZE - bytes.size(), '\0');
    return frame;
}

QCoro::Task<QByteArray> DeviceTransport::sendDeviceData(QByteArray bytes)
{
    const auto frame = makeFrame(bytes);
    if (!frame) {
        // A cut frame could write the wrong memory; it is not sent at all.
        qCWarning(lcDevice) << "command of" << bytes.size() << "bytes is longer than a frame;"
                            << "not sent";
        co_return QByteArray();
    }
    auto completion = std::make_shared<CommandCompletion>();
    m_queue->commandQueue.push_back({*frame, completion});
    if (!m_queue->isFlushing)
        runQueue(m_queue, m_hid); // not awaited: the loop completes each command itself
    // Named, not a temporary: GCC 12 destroys an aggregate temporary of a co_await twice.
    CompletionAwaiter awaiter{completion};
    QByteArray answer = co_await awaiter;
    co_return answer;
}

QCoro::Task<> DeviceTransport::flushQueue()
{
    return runQueue(m_queue, m_hid);
}

QCoro::Task<QByteArray> DeviceTransport::webhid_write_command(QByteArray bytes)
{
    const auto frame = makeFrame(bytes);
    if (!frame)
        return []() -> QCoro::Task<QByteArray> {
            co_return QByteArray();
        }();
    return writeAndRead(m_queue, m_hid, *frame);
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
    QByteArray answer;
    while (!queue->commandQueue.empty()) {
        frame = std::move(queue->commandQueue.front().frame);
        completion = std::move(queue->commandQueue.front().completion);
        queue->commandQueue.pop_front();
        QCoro::Task<QByteArray> step = writeAndRead(queue, hid, frame);
        answer = co_await step;
        complete(*completion, std::move(answer));
        completion.reset();
    }
    queue->isFlushing = false;
}

QCoro::Task<QByteArray> DeviceTransport::writeAndRead(std::shared_ptr<CommandQueueRecord> queue,
                                                      QPointer<HidConnection> hid, QByteArray frame)
{
    if (!hid)
        co_return QByteArray();
    const auto command = static_cast<quint8>(frame[wire::COMMAND_BYTE]);
    const std::chrono::milliseconds timeout = hid->readTimeout();
    // Reports from the moment of writing count: the answer may overtake the write's completion.
    const qint64 since = QDateTime::currentMSecsSinceEpoch();
    QCoro::Task<bool> write = hid->hid_write(std::move(frame));
    const bool written = co_await write;
    if (!hid)
        co_return QByteArray();
    if (!written)
        qCWarning(lcDevice).noquote()
            << "write failed:" << hid->productName() << "command" << command << hid->openError();

    // Named for the same compiler fault as above: a converted temporary dies twice.
    HidConnection::ReportFilter accept = [queue, command](const QByteArray &body) {
        return queue->takesAsAnswer(command, body, CommandQueueRecord::Clock::now());
    };
    QCoro::Task<QByteArray> read = hid->readP(std::move(accept), since);
    QByteArray answer = co_await read;
    if (answer.isEmpty())
        queue->noteTimeout(command, CommandQueueRecord::Clock::now(), timeout);
    co_return answer;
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
