// The button-table and macro commands of MouseDevice.
#include "buttons/button_table.h"
#include "buttons/macro_encoder.h"
#include "protocol/mouse_device.h"
#include "protocol/protocol_log.h"

#include <QPointer>

namespace zt {

QCoro::Task<std::optional<ButtonTable>> MouseDevice::getMouseKeys()
{
    // Awaited tasks are named, not temporaries: GCC 12 destroys some co_await temporaries twice.
    auto sending = m_api.sendDeviceData(ButtonSlots::readFrame());
    const QByteArray answer = co_await sending;
    co_return ButtonSlots::decodeTable(answer);
}

QCoro::Task<WriteResult> MouseDevice::setMouseKeys(ButtonTable table)
{
    auto sending = sendWrite(ButtonSlots::writeFrame(table), true);
    const WriteResult result = co_await sending;
    co_return result;
}

QCoro::Task<WriteResult> MouseDevice::resetAllMouseKeys()
{
    auto sending = sendWrite(ButtonSlots::resetFrame(), true);
    const WriteResult result = co_await sending;
    co_return result;
}

QCoro::Task<MacroWriteResult> MouseDevice::setMacro(QByteArray area, int bank)
{
    MacroWriteResult result;
    QPointer<MouseDevice> self(this);
    // Each chunk is queued only after the previous one completed, so a command queued
    // meanwhile (a table write not waited for) goes out between two chunks.
    const int chunks = MacroEncoder::chunkCount(area.size());
    for (int j = 0; j < chunks; ++j) {
        auto sending = sendWrite(MacroEncoder::chunkFrame(area, j, bank), false);
        const WriteResult chunk = co_await sending;
        result.chunks.append(chunk);
        if (!self || !chunk.ok())
            co_return result;
    }
    auto closing = sendWrite(MacroEncoder::closingFrame(), false);
    result.closing = co_await closing;
    co_return result;
}

} // namespace zt
