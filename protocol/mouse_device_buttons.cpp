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

QCoro::Task<> MouseDevice::setMouseKeys(ButtonTable table)
{
    // The mouse's answer to a table write carries nothing to check.
    auto sending = m_api.sendDeviceData(ButtonSlots::writeFrame(table));
    co_await sending;
}

QCoro::Task<> MouseDevice::resetAllMouseKeys()
{
    auto sending = m_api.sendDeviceData(ButtonSlots::resetFrame());
    co_await sending;
}

QCoro::Task<bool> MouseDevice::setMacro(QList<Macro> macros, int bank)
{
    QString error;
    const auto area = MacroEncoder().buildArea(macros, &error);
    if (!area) {
        qCWarning(lcProtocol).noquote() << "setMacro refused:" << error;
        co_return false;
    }
    QPointer<MouseDevice> self(this);
    // Each chunk is queued only after the previous one completed, so a command queued
    // meanwhile (a table write not waited for) goes out between two chunks.
    const int chunks = MacroEncoder::chunkCount(area->size());
    for (int j = 0; j < chunks; ++j) {
        auto sending = m_api.sendDeviceData(MacroEncoder::chunkFrame(*area, j, bank));
        co_await sending;
        if (!self)
            co_return false;
    }
    auto closing = m_api.sendDeviceData(MacroEncoder::closingFrame());
    co_await closing;
    co_return true;
}

} // namespace zt
