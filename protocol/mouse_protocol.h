// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "protocol/device_settings.h"
#include "wire/mouse_wire.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace zt {

/// The mouse's command frames and the reports it sends, as bytes. Request bytes count in the
/// frame (report ID at 0); answer and report bytes count in the body (the report without its ID).
namespace mouse_protocol {

// The names the device operations use; the values live in wire/mouse_wire.h.
constexpr quint8 REPORT_ID = wire::REPORT_ID;
constexpr int FRAME_SIZE = wire::FRAME_SIZE;

constexpr quint8 CMD_VERSION = wire::CMD_VERSION;
constexpr quint8 CMD_GET_KEYS = wire::CMD_GET_KEYS;
constexpr quint8 CMD_SET_KEYS = wire::CMD_SET_KEYS;
constexpr quint8 CMD_MACRO_DATA = wire::CMD_MACRO_DATA;
constexpr quint8 CMD_GET_CONFIG = wire::CMD_GET_CONFIG;
constexpr quint8 CMD_SET_CONFIG = wire::CMD_SET_CONFIG;
constexpr quint8 CMD_MACRO_END = wire::CMD_MACRO_END;
constexpr quint8 CMD_MOUSE_INFO = wire::CMD_MOUSE_INFO;
constexpr quint8 CMD_CONNECT_STATUS = wire::CMD_CONNECT_STATUS;

constexpr quint8 REPORT_STATUS = wire::REPORT_STATUS;
constexpr quint8 REPORT_BATTERY = wire::REPORT_BATTERY;
constexpr quint8 REPORT_MATCH = wire::REPORT_MATCH;

constexpr int GET_CONFIG_LENGTH = wire::GET_CONFIG_LENGTH;
constexpr int SET_CONFIG_LENGTH = wire::SET_CONFIG_LENGTH;
constexpr int MOUSE_INFO_LENGTH = wire::MOUSE_INFO_LENGTH;
constexpr int MOUSE_INFO_TEXT_SIZE = wire::MOUSE_INFO_TEXT_SIZE;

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
