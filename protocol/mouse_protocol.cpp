#include "protocol/mouse_protocol.h"

#include <array>

namespace zt {

namespace mouse_protocol {

namespace {

// Settings payload positions in the command 15 frame; the command 14 answer holds the same
// field one byte earlier (its body has no report ID).
constexpr int SET_LIGHT_MODE = 9;
constexpr int SET_REPORT_RATE = 10;
constexpr int SET_DPI_COUNT = 11;
constexpr int SET_DPI_INDEX = 12;
constexpr int SET_DPI1 = 13; // six 16-bit little-endian values
constexpr int SET_SCROLL_FLAG = 48;
constexpr int SET_WAKEUP_MOVE = 54;

struct ByteField
{
    int frameByte;
    std::optional<int> DeviceSettings::*field;
};

// Fields that travel as one plain byte.
constexpr std::array<ByteField, 7> PLAIN_FIELDS{{
    {SET_LIGHT_MODE, &DeviceSettings::light_mode},
    {SET_SCROLL_FLAG, &DeviceSettings::scroll_flag},
    {SET_SCROLL_FLAG + 1, &DeviceSettings::lod_value},
    {SET_SCROLL_FLAG + 2, &DeviceSettings::sensor_flag},
    {SET_SCROLL_FLAG + 3, &DeviceSettings::key_respond},
    {SET_SCROLL_FLAG + 4, &DeviceSettings::sleep_light},
    {SET_SCROLL_FLAG + 5, &DeviceSettings::highspeed_mode},
}};

quint8 byteOf(std::optional<int> value, int add = 0)
{
    // Missing members travel as 0, also at the positions written as value + 1.
    return value ? quint8((*value + add) & 0xFF) : quint8(0);
}

int at(const QByteArray &body, int index)
{
    return index < body.size() ? quint8(body.at(index)) : 0;
}

} // namespace

QByteArray commandFrame(quint8 command, quint8 parameter, quint8 length)
{
    QByteArray frame(FRAME_SIZE, '\0');
    frame[0] = char(REPORT_ID);
    frame[1] = char(command);
    frame[2] = char(parameter);
    frame[4] = char(length);
    return frame;
}

QByteArray settingsFrame(const DeviceSettings &s)
{
    QByteArray frame = commandFrame(CMD_SET_CONFIG, 0, SET_CONFIG_LENGTH);
    for (const auto &f : PLAIN_FIELDS)
        frame[f.frameByte] = char(byteOf(s.*f.field));
    frame[SET_REPORT_RATE] = char(byteOf(s.report_rate, 1));
    frame[SET_DPI_COUNT] = char(byteOf(s.dpi_count));
    frame[SET_DPI_INDEX] = char(byteOf(s.dpi_index, 1));
    for (int stage = 0; stage < 6; ++stage) {
        const auto value = s.dpiValue(stage);
        frame[SET_DPI1 + 2 * stage] = char(byteOf(value));
        frame[SET_DPI1 + 2 * stage + 1] = char(value ? quint8((*value >> 8) & 0xFF) : 0);
    }
    frame[SET_WAKEUP_MOVE] =
        char(quint8(((byteOf(s.wakeup_flag) << 4) | byteOf(s.move_light_flag)) & 0xFF));
    return frame;
}

bool holdsSettings(const QByteArray &body)
{
    return body.size() >= SET_WAKEUP_MOVE; // the last payload byte is body byte 53
}

bool isBlankSettings(const QByteArray &body)
{
    const int a = at(body, 13), b = at(body, 14), c = at(body, 15);
    return (a == 0 && b == 0 && c == 0) || (a == 255 && b == 255 && c == 255);
}

DeviceSettings decodeSettings(const QByteArray &body)
{
    DeviceSettings s;
    for (const auto &f : PLAIN_FIELDS)
        s.*f.field = at(body, f.frameByte - 1);
    s.report_rate = at(body, SET_REPORT_RATE - 1) - 1;
    s.dpi_count = at(body, SET_DPI_COUNT - 1);
    s.dpi_flag = s.dpi_count;
    const int index = at(body, SET_DPI_INDEX - 1) - 1;
    s.dpi_index = index > 0 ? index : 0;
    for (int stage = 0; stage < 6; ++stage) {
        const int low = at(body, SET_DPI1 - 1 + 2 * stage);
        const int high = at(body, SET_DPI1 + 2 * stage);
        s.setDpiValue(stage, validateDpiValue(low | (high << 8)));
    }
    const int flags = at(body, SET_WAKEUP_MOVE - 1);
    s.wakeup_flag = flags >> 4;
    s.move_light_flag = flags & 0x0F;
    return s;
}

QString versionText(const QByteArray &body)
{
    QString text;
    for (int index : {25, 27, 29}) {
        const int b = at(body, index);
        if (!text.isEmpty())
            text += QLatin1Char('.');
        text += (b >= '0' && b <= '9') ? QChar(b) : QLatin1Char('0');
    }
    return text;
}

bool isPushedReport(const QByteArray &body)
{
    const int kind = at(body, 0);
    return !body.isEmpty() &&
           (kind == REPORT_STATUS || kind == REPORT_BATTERY || kind == REPORT_MATCH);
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
    return {};
}

std::optional<PushedReport> decodePushedReport(const QByteArray &body)
{
    using namespace mouse_protocol;
    if (body.isEmpty())
        return std::nullopt;
    const auto byte = [&body](int i) {
        return i < body.size() ? int(quint8(body.at(i))) : 0;
    };
    PushedReport report;
    report.body = body;
    switch (byte(0)) {
    case REPORT_STATUS:
        if (byte(8) == 0xD0)
            return std::nullopt;
        report.kind = PushedReport::Kind::Status;
        report.dpi = byte(8) - 1;
        report.reportRate = byte(9) - 1;
        return report;
    case REPORT_BATTERY:
        report.kind = PushedReport::Kind::Battery;
        report.battery = byte(7);
        report.charge_flag = byte(8);
        return report;
    case CMD_CONNECT_STATUS:
        report.kind = PushedReport::Kind::MouseStatus;
        report.mouse_status = byte(7);
        return report;
    case CMD_VERSION:
        report.kind = PushedReport::Kind::Version;
        report.version = versionText(body);
        return report;
    case REPORT_MATCH:
        if (byte(1) != 0xE2)
            return std::nullopt;
        report.kind = PushedReport::Kind::Match;
        return report;
    default:
        return std::nullopt;
    }
}

} // namespace zt
