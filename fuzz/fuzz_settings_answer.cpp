// SPDX-License-Identifier: GPL-3.0-or-later
// The answer to command 14 (the settings record) as the mouse sends it. Property: the record
// decoded from an answer, written back with command 15, carries the answer's bytes (a DPI
// value only when it lay within the range the mouse holds), decodes to the same record, and
// passes through its stored form unchanged.
#include "fuzz/fuzz_support.h"
#include "protocol/mouse_protocol.h"
#include "wire/mouse_wire.h"

#include <QCborValue>
#include <QJsonDocument>

using namespace zt;

namespace {

int byteAt(const QByteArray &body, int index)
{
    return index < body.size() ? quint8(body.at(index)) : 0;
}

void checkBytesKept(const QByteArray &answer, const QByteArray &frame)
{
    using namespace wire;
    for (int frameByte :
         {SETTINGS_LIGHT_MODE, SETTINGS_REPORT_RATE, SETTINGS_DPI_COUNT, SETTINGS_SCROLL_FLAG,
          SETTINGS_LOD_VALUE, SETTINGS_SENSOR_FLAG, SETTINGS_KEY_RESPOND, SETTINGS_SLEEP_LIGHT,
          SETTINGS_HIGHSPEED_MODE, SETTINGS_WAKEUP_MOVE})
        fuzz::check(byteAt(answer, inBody(frameByte)) == quint8(frame.at(frameByte)),
                    "a settings byte changed on its way back to the mouse");
    for (int stage = 0; stage < SETTINGS_DPI_STAGES; ++stage) {
        const int at = SETTINGS_DPI1 + 2 * stage;
        const int raw = byteAt(answer, inBody(at)) | (byteAt(answer, inBody(at + 1)) << 8);
        if (raw >= 50 && raw <= 50000)
            fuzz::check(frame.mid(at, 2) == answer.mid(inBody(at), 2),
                        "a DPI value in range changed on its way back to the mouse");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace mouse_protocol;
    const QByteArray answer = fuzz::bytes(data, size);
    const bool blank = isBlankSettings(answer);
    if (!holdsSettings(answer))
        return 0;
    const DeviceSettings settings =
        blank ? DeviceSettings::builtInDefaults() : decodeSettings(answer);
    const QByteArray frame = settingsFrame(settings);
    fuzz::check(frame.size() == FRAME_SIZE && quint8(frame[0]) == REPORT_ID &&
                    quint8(frame[wire::COMMAND_BYTE]) == CMD_SET_CONFIG,
                "the settings frame is no command 15 frame");
    if (!blank)
        checkBytesKept(answer, frame);
    if (decodeSettings(frame.mid(1)) != settings && !blank)
        fuzz::fail(QStringLiteral("decode, encode, decode changed the record"));

    const DeviceSettings stored = DeviceSettings::fromOrdered(settings.toOrdered());
    fuzz::check(stored == settings, "the stored form of the record reads back different");
    const auto reread =
        QCborValue::fromJsonValue(QJsonDocument::fromJson(settings.toJsonText()).object());
    fuzz::check(DeviceSettings::fromOrdered(reread.toMap()) == settings,
                "the JSON text of the record reads back different");
    return 0;
}
