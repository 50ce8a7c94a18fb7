#pragma once

#include "protocol/device_settings.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace zt {

/// The mouse's command frames and the reports it sends, as bytes. Request bytes count in the
/// frame (report ID at 0); answer and report bytes count in the body (the report without its ID).
namespace mouse_protocol {

constexpr quint8 REPORT_ID = 0xF0;
constexpr int FRAME_SIZE = 64;

constexpr quint8 CMD_VERSION = 4;
constexpr quint8 CMD_GET_KEYS = 8;
constexpr quint8 CMD_SET_KEYS = 9;
constexpr quint8 CMD_MACRO_DATA = 13;
constexpr quint8 CMD_GET_CONFIG = 14;
constexpr quint8 CMD_SET_CONFIG = 15;
constexpr quint8 CMD_MACRO_END = 16;
constexpr quint8 CMD_MOUSE_INFO = 82;
constexpr quint8 CMD_CONNECT_STATUS = 237;

constexpr quint8 REPORT_STATUS = 250;
constexpr quint8 REPORT_BATTERY = 48;
constexpr quint8 REPORT_MATCH = 19;

constexpr int GET_CONFIG_LENGTH = 46;
constexpr int SET_CONFIG_LENGTH = 47;
constexpr int MOUSE_INFO_LENGTH = 26;
constexpr int MOUSE_INFO_TEXT_SIZE = 24;

/// A 64-byte frame: report ID, command, parameter and length; every other byte 0.
QByteArray commandFrame(quint8 command, quint8 parameter = 0, quint8 length = 0);

/// The command 15 frame carrying `settings`: values modulo 256, missing members as 0.
QByteArray settingsFrame(const DeviceSettings &settings);
/// Whether a command 14 answer shows blank settings memory (body bytes 13 to 15 all 0 or all 255).
bool isBlankSettings(const QByteArray &body);
/// Decodes the settings payload of a command 14 answer (no blank check).
DeviceSettings decodeSettings(const QByteArray &body);
/// Whether a body is long enough to hold the settings payload.
bool holdsSettings(const QByteArray &body);

/// The version text of a version report: body bytes 25, 27 and 29 as digits ("0" for a byte that
/// is no digit character), joined by ".".
QString versionText(const QByteArray &body);

/// Whether body byte 0 marks a report the mouse sends on its own (status, battery, match).
bool isPushedReport(const QByteArray &body);

} // namespace mouse_protocol

/// A report the mouse sent on its own, as handed to the named listeners.
struct PushedReport
{
    enum class Kind
    {
        Status,
        Battery,
        MouseStatus,
        Version,
        Match
    };
    Kind kind = Kind::Status;
    int dpi = 0;          ///< Status: active stage, from 0
    int reportRate = 0;   ///< Status: report-rate index
    int battery = 0;      ///< Battery
    int charge_flag = 0;  ///< Battery
    int mouse_status = 0; ///< MouseStatus
    QString version;      ///< Version
    QByteArray body;      ///< the whole report body
};

/// The listener name of a report kind ("statu", "battery", "mouse_status", "version", "match").
QString listenerName(PushedReport::Kind kind);

/// Recognises a report body by byte 0; nothing for a report of no known kind, including a
/// status report whose byte 8 is 208.
std::optional<PushedReport> decodePushedReport(const QByteArray &body);

} // namespace zt
