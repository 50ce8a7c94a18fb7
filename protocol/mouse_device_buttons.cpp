// SPDX-License-Identifier: GPL-3.0-or-later
// The button-table and macro commands of MouseDevice.
#include "protocol/key_frames.h"
#include "protocol/macro_frames.h"
#include "protocol/mouse_device.h"
#include "protocol/protocol_log.h"

#include <QPointer>

namespace zt {

QCoro::Task<std::optional<ButtonTable>> MouseDevice::getMouseKeys()
{
    // Awaited tasks are named, not temporaries: GCC 12 destroys some co_await temporaries twice.
    auto sending = m_api.sendDeviceData(mouse_protocol::getKeysFrame());
    const QByteArray answer = co_await sending;
    co_return mouse_protocol::decodeKeysAnswer(answer);
}

QCoro::Task<WriteResult> MouseDevice::setMouseKeys(ButtonTable table)
{
    auto sending = sendWrite(mouse_protocol::setKeysFrame(table), true);
    const WriteResult result = co_await sending;
    co_return result;
}

QCoro::Task<WriteResult> MouseDevice::resetAllMouseKeys()
{
    auto sending = sendWrite(mouse_protocol::resetKeysFrame(), true);
    const WriteResult result = co_await sending;
    co_return result;
}

QCoro::Task<MacroWriteResult> MouseDevice::setMacro(QByteArray area, int bank)
{
    MacroWriteResult result;
    QPointer<MouseDevice> self(this);
    // Each chunk is queued only after the previous one completed, so a command queued
    // meanwhile (a table write not waited for) goes out between two chunks.
    const int chunks = mouse_protocol::macroChunkCount(area.size());
    for (int j = 0; j < chunks; ++j) {
        auto sending = sendWrite(mouse_protocol::macroChunkFrame(area, j, bank), false);
        const WriteResult chunk = co_await sending;
        result.chunks.append(chunk);
        if (!self || !chunk.ok())
            co_return result;
    }
    auto closing = sendWrite(mouse_protocol::macroClosingFrame(), false);
    result.closing = co_await closing;
    co_return result;
}

} // namespace zt
