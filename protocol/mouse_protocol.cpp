// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/mouse_protocol.h"

#include <algorithm>
#include <array>

namespace zt {

namespace mouse_protocol {

namespace {

using namespace wire;

// Translates between raw bytes and typed values: commands and settings going out, settings,
// version text and pushed reports coming in. PLAIN_FIELDS pairs one-byte members with their
// request positions and serves both settingsFrame and decodeSettings; members that are shifted by
// one, split or packed are handled by hand in both, which must stay in step. Answers lack the
// report ID, so inBody converts request positions for them. Check an answer with holdsSettings and
// isBlankSettings before decodeSettings, which accepts whatever bytes it gets.
struct ByteField
{
    int frameByte;
    std::optional<int> DeviceSettings::*field;
};

// Fields that travel as one plain byte.
constexpr std::array<ByteField, 7> PLAIN_FIELDS{{
    {SETTINGS_LIGHT_MODE, &DeviceSettings::light_mode},
    {SETTINGS_SCROLL_FLAG, &DeviceSettings::scroll_flag},
    {SETTINGS_LOD_VALUE, &DeviceSettings::lod_value},
    {SETTINGS_SENSOR_FLAG, &DeviceSettings::sensor_flag},
    {SETTINGS_KEY_RESPOND, &DeviceSettings::key_respond},
    {SETTINGS_SLEEP_LIGHT, &DeviceSettings::sleep_light},
    {SETTINGS_HIGHSPEED_MODE, &DeviceSettings::highspeed_mode},
}};

// Keeps the low byte of value + add. With add 1, a present 0 travels as 1, so it stays distinct
// from a missing member.
quint8 byteOf(std::optional<int> value, int add = 0)
{
    // Missing members travel as 0, also at the positions written as value + 1.
    return value ? quint8((*value + add) & 0xFF) : quint8(0);
}

// Bytes past the end read as 0, so decoders can index short bodies; the quint8 cast keeps values
// from 128 up positive.
int at(const QByteArray &body, int index)
{
    return index < body.size() ? quint8(body.at(index)) : 0;
}

} // namespace

QByteArray commandFrame(quint8 command, quint8 parameter, quint8 length)
{
    QByteArray frame(FRAME_SIZE, '\0');
    frame[0] = char(REPORT_ID);
    frame[COMMAND_BYTE] = char(command);
    frame[PARAMETER_BYTE] = char(parameter);
    frame[LENGTH_BYTE] = char(length);
    return frame;
}

QByteArray settingsFrame(const DeviceSettings &s)
{
    QByteArray frame = commandFrame(CMD_SET_CONFIG, 0, SET_CONFIG_LENGTH);
    for (const auto &f : PLAIN_FIELDS)
        frame[f.frameByte] = char(byteOf(s.*f.field));
    frame[SETTINGS_REPORT_RATE] = char(byteOf(s.report_rate, 1));
    frame[SETTINGS_DPI_COUNT] = char(byteOf(s.dpi_count));
    frame[SETTINGS_DPI_INDEX] = char(byteOf(s.dpi_index, 1));
    for (int stage = 0; stage < SETTINGS_DPI_STAGES; ++stage) {
        const auto value = s.dpiValue(stage);
        // Each stage takes two bytes, low byte first: 1600 is 0x0640 and goes out as 0x40, 0x06.
        frame[SETTINGS_DPI1 + 2 * stage] = char(byteOf(value));
        frame[SETTINGS_DPI1 + 2 * stage + 1] = char(value ? quint8((*value >> 8) & 0xFF) : 0);
    }
    // Two members share this byte, wakeup_flag in the upper four bits and move_light_flag in the
    // lower: 1 and 0 give 0x10. move_light_flag must stay within 0 to 15 or it would alter the
    // other.
    frame[SETTINGS_WAKEUP_MOVE] =
        char(quint8(((byteOf(s.wakeup_flag) << 4) | byteOf(s.move_light_flag)) & 0xFF));
    return frame;
}

bool holdsSettings(const QByteArray &body)
{
    return body.size() > inBody(SETTINGS_WAKEUP_MOVE); // the last field of the payload
}

bool isBlankSettings(const QByteArray &body)
{
    // The listed bytes must all be 0 or all be 255; a mix is not blank. Since missing bytes read
    // as 0, an empty body would count as blank, hence the length check beforehand.
    const auto all = [&body](int value) {
        return std::all_of(SETTINGS_BLANK_BYTES.begin(), SETTINGS_BLANK_BYTES.end(),
                           [&body, value](int index) { return at(body, index) == value; });
    };
    return all(0) || all(255);
}

DeviceSettings decodeSettings(const QByteArray &body)
{
    DeviceSettings s;
    for (const auto &f : PLAIN_FIELDS)
        s.*f.field = at(body, inBody(f.frameByte));
    // Undoes the + 1 of settingsFrame. A zero byte becomes -1 here, which is written back as 0,
    // whereas dpi_index is held at 0 below.
    s.report_rate = at(body, inBody(SETTINGS_REPORT_RATE)) - 1;
    s.dpi_count = at(body, inBody(SETTINGS_DPI_COUNT));
    s.dpi_flag = s.dpi_count;
    const int index = at(body, inBody(SETTINGS_DPI_INDEX)) - 1;
    s.dpi_index = index > 0 ? index : 0;
    for (int stage = 0; stage < SETTINGS_DPI_STAGES; ++stage) {
        const int low = at(body, inBody(SETTINGS_DPI1 + 2 * stage));
        const int high = at(body, inBody(SETTINGS_DPI1 + 2 * stage + 1));
        // 0x40 and 0x06 join to 1600; an unset pair of zeros is raised to 50 by the clamp.
        s.setDpiValue(stage, validateDpiValue(low | (high << 8)));
    }
    const int flags = at(body, inBody(SETTINGS_WAKEUP_MOVE));
    s.wakeup_flag = flags >> 4;
    s.move_light_flag = flags & 0x0F;
    return s;
}

QString versionText(const QByteArray &body)
{
    QString text;
    for (int index : VERSION_DIGIT_BYTES) {
        const int b = at(body, index);
        if (!text.isEmpty())
            text += QLatin1Char('.');
        // Anything but an ASCII digit, a missing byte included, becomes 0: '3', a zero byte and
        // '2' read as "3.0.2".
        text += (b >= '0' && b <= '9') ? QChar(b) : QLatin1Char('0');
    }
    return text;
}

bool isPushedReport(const QByteArray &body)
{
    // Judges by the kind byte alone, without the stage and mark tests of decodePushedReport.
    return !body.isEmpty() && isPushedKind(quint8(at(body, KIND_BYTE)));
}

} // namespace mouse_protocol

QString listenerName(PushedReport::Kind kind)
{
    switch (kind) {
    case PushedReport::Kind::Status:
        return QStringLiteral("statu");
    case PushedReport::Kind::Battery:
        return QStringLiteral("battery");
    case PushedReport::Kind::MouseStatus:
        return QStringLiteral("mouse_status");
    case PushedReport::Kind::Version:
        return QStringLiteral("version");
    case PushedReport::Kind::Match:
        return QStringLiteral("match");
    }
    // Reached only for a value outside the enumerators.
    return {};
}

std::optional<PushedReport> decodePushedReport(const QByteArray &body)
{
    using namespace wire;
    if (body.isEmpty())
        return std::nullopt;
    const auto byte = [&body](int i) {
        return i < body.size() ? int(quint8(body.at(i))) : 0;
    };
    PushedReport report;
    report.body = body;
    switch (byte(KIND_BYTE)) {
    case REPORT_STATUS:
        // A status report without a stage is dropped whole, its report rate included.
        if (byte(STATUS_STAGE_BYTE) == STATUS_NO_STAGE)
            return std::nullopt;
        report.kind = PushedReport::Kind::Status;
        // Stage and rate are counted from 1 in the report and from 0 here, so stage byte 3 becomes
        // 2.
        report.dpi = byte(STATUS_STAGE_BYTE) - 1;
        report.reportRate = byte(STATUS_RATE_BYTE) - 1;
        return report;
    case REPORT_BATTERY:
        report.kind = PushedReport::Kind::Battery;
        report.battery = byte(BATTERY_LEVEL_BYTE);
        report.charge_flag = byte(BATTERY_CHARGE_BYTE);
        return report;
    case CMD_CONNECT_STATUS:
        report.kind = PushedReport::Kind::MouseStatus;
        report.mouse_status = byte(MOUSE_STATUS_BYTE);
        return report;
    case CMD_VERSION:
        report.kind = PushedReport::Kind::Version;
        report.version = mouse_protocol::versionText(body);
        return report;
    case REPORT_MATCH:
        // The kind byte alone does not make a match; without the mark the report is ignored.
        if (byte(MATCH_MARK_BYTE) != MATCH_MARK)
            return std::nullopt;
        report.kind = PushedReport::Kind::Match;
        return report;
    default:
        return std::nullopt;
    }
}

} // namespace zt
