// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

/// The mouse's wire protocol over its vendor collection, in one place: the frame and its header,
/// every command code, the reports the mouse pushes, the answer lengths and the byte positions
/// that the frame builders and decoders use, and the data of the command queue's pairing rule.
///
/// Requests count bytes in the frame (the report ID is frame byte 0). Answers and reports are
/// read as the body alone (the frame without its report ID), so the field at frame byte n of a
/// request sits at body byte n - 1 of the same layout; `inBody` converts.
///
/// The simulated mouse (sim/) keeps its own numbers on purpose: it is the other side of the wire,
/// and a mistake here should show up as a disagreement with it, not be copied into it.
namespace zt::wire {

using Byte = std::uint8_t;

// The frame

inline constexpr Byte REPORT_ID = 0xF0;
inline constexpr int FRAME_SIZE = 64;
inline constexpr int BODY_SIZE = FRAME_SIZE - 1;

/// The body byte that holds the field at frame byte `frameByte`.
constexpr int inBody(int frameByte)
{
    return frameByte - 1;
}

// Header fields, as frame bytes; the same layout for requests and answers.
inline constexpr int COMMAND_BYTE = 1;   ///< command code (answers to echoing commands repeat it)
inline constexpr int PARAMETER_BYTE = 2; ///< 0 unless the command takes a value
inline constexpr int CHECKSUM_BYTE = 3;  ///< macro data chunks only; 0 in every other command
inline constexpr int LENGTH_BYTE = 4;    ///< number of payload bytes concerned
inline constexpr int ADDRESS_BYTE = 5;   ///< 16-bit little-endian; macro data chunks only
inline constexpr int ADDRESS_SIZE = 2;
inline constexpr int RESERVED_BYTE = 7; ///< 0, except in the macro closing command
inline constexpr int PAYLOAD_BYTE = 8;
inline constexpr int PAYLOAD_SIZE = 56;

static_assert(ADDRESS_BYTE + ADDRESS_SIZE == RESERVED_BYTE && RESERVED_BYTE + 1 == PAYLOAD_BYTE,
              "the header fields follow each other without gaps");
static_assert(PAYLOAD_BYTE + PAYLOAD_SIZE == FRAME_SIZE, "header and payload fill one frame");

/// Body byte 0 of every input report: the answered command's code or the pushed report's kind.
inline constexpr int KIND_BYTE = inBody(COMMAND_BYTE);

// Command codes

inline constexpr Byte CMD_CONNECT_STATUS = 237; ///< getConnectStatus
inline constexpr Byte CMD_MOUSE_INFO = 82;      ///< getMouseInfo
inline constexpr Byte CMD_VERSION = 4;          ///< getVersionInfo
inline constexpr Byte CMD_GET_KEYS = 8;         ///< getMouseKeys
inline constexpr Byte CMD_SET_KEYS = 9;         ///< setMouseKeys, resetAllMouseKeys
inline constexpr Byte CMD_GET_CONFIG = 14;      ///< getMouseConfigInfo
inline constexpr Byte CMD_SET_CONFIG = 15;      ///< setMouseConfigData
inline constexpr Byte CMD_MACRO_DATA = 13;      ///< setMacro, one per data chunk
inline constexpr Byte CMD_MACRO_END = 16;       ///< setMacro, the closing command

/// Every command the program sends.
inline constexpr std::array<Byte, 9> COMMANDS{
    CMD_CONNECT_STATUS, CMD_MOUSE_INFO, CMD_VERSION,    CMD_GET_KEYS,  CMD_SET_KEYS,
    CMD_GET_CONFIG,     CMD_SET_CONFIG, CMD_MACRO_DATA, CMD_MACRO_END,
};
static_assert(
    [] {
        auto codes = COMMANDS;
        std::sort(codes.begin(), codes.end());
        return std::adjacent_find(codes.begin(), codes.end()) == codes.end();
    }(),
    "every command has its own code");

// Reports the mouse sends on its own, by body byte 0

inline constexpr Byte REPORT_STATUS = 250;
inline constexpr Byte REPORT_BATTERY = 48;
inline constexpr Byte REPORT_MATCH = 19;

/// Kinds that are never the answer to any command.
inline constexpr std::array<Byte, 3> PUSHED_KINDS{REPORT_STATUS, REPORT_BATTERY, REPORT_MATCH};
/// Answers that the mouse also sends unasked (its status and its version): for any other
/// command they are never the answer.
inline constexpr std::array<Byte, 2> UNASKED_ANSWER_KINDS{CMD_CONNECT_STATUS, CMD_VERSION};
/// Commands whose answer repeats the command code in body byte 0; only such a report answers them.
inline constexpr std::array<Byte, 4> ECHOING_COMMANDS{CMD_VERSION, CMD_GET_KEYS, CMD_MOUSE_INFO,
                                                      CMD_CONNECT_STATUS};

/// Whether a report of this kind is pushed by the mouse (status, battery, match).
constexpr bool isPushedKind(Byte kind)
{
    return std::find(PUSHED_KINDS.begin(), PUSHED_KINDS.end(), kind) != PUSHED_KINDS.end();
}

/// Whether the mouse also sends reports of this kind unasked (status 237, version 4).
constexpr bool comesUnasked(Byte kind)
{
    return std::find(UNASKED_ANSWER_KINDS.begin(), UNASKED_ANSWER_KINDS.end(), kind) !=
           UNASKED_ANSWER_KINDS.end();
}

/// Whether the answer to `command` carries its code in body byte 0 (4, 8, 82 and 237).
constexpr bool answerEchoesCommand(Byte command)
{
    return std::find(ECHOING_COMMANDS.begin(), ECHOING_COMMANDS.end(), command) !=
           ECHOING_COMMANDS.end();
}

// The pairing rule tells a pushed report from an answer by body byte 0 alone, so the kinds must
// never collide with a command code, and an unasked answer must be recognisable by its code.
static_assert(std::none_of(COMMANDS.begin(), COMMANDS.end(), isPushedKind),
              "a pushed report kind must not be a command code");
static_assert(std::all_of(UNASKED_ANSWER_KINDS.begin(), UNASKED_ANSWER_KINDS.end(),
                          answerEchoesCommand),
              "an answer that also comes unasked must echo its command");

// Status report (pushed kind 250), body bytes

inline constexpr int STATUS_STAGE_BYTE = 8; ///< active DPI stage + 1
inline constexpr int STATUS_RATE_BYTE = 9;  ///< report-rate index + 1
/// A stage byte with this value carries no status and reaches no listener.
inline constexpr Byte STATUS_NO_STAGE = 0xD0;

// Battery report (pushed kind 48), body bytes

inline constexpr int BATTERY_LEVEL_BYTE = 7;
inline constexpr int BATTERY_CHARGE_BYTE = 8;

// Match report (pushed kind 19): only with this mark in body byte 1

inline constexpr int MATCH_MARK_BYTE = 1;
inline constexpr Byte MATCH_MARK = 0xE2;

// Connection status (command 237, answer and unasked), body bytes

inline constexpr int CONNECT_STATUS_BYTE = 8; ///< what getConnectStatus yields
inline constexpr int MOUSE_STATUS_BYTE = 7;   ///< what the mouse_status listener gets

// Device text (command 82)

inline constexpr Byte MOUSE_INFO_PARAMETER = 1;
inline constexpr Byte MOUSE_INFO_LENGTH = 26;
inline constexpr int MOUSE_INFO_TEXT_BYTE = 8; ///< body byte of the first character
inline constexpr int MOUSE_INFO_TEXT_SIZE = 24;
static_assert(MOUSE_INFO_TEXT_BYTE + MOUSE_INFO_TEXT_SIZE <= BODY_SIZE);

// Version report (kind 4, answer and unasked): three digit characters, body bytes

inline constexpr std::array<int, 3> VERSION_DIGIT_BYTES{25, 27, 29};
static_assert(VERSION_DIGIT_BYTES.back() < BODY_SIZE);

// Settings payload (commands 14 and 15). Positions are frame bytes of the command 15 request;
// the command 14 answer holds each field at inBody() of the same position.

inline constexpr Byte GET_CONFIG_LENGTH = 46;
inline constexpr Byte SET_CONFIG_LENGTH = 47;
inline constexpr int SETTINGS_LIGHT_MODE = 9;
inline constexpr int SETTINGS_REPORT_RATE = 10; ///< index + 1
inline constexpr int SETTINGS_DPI_COUNT = 11;
inline constexpr int SETTINGS_DPI_INDEX = 12; ///< stage + 1
inline constexpr int SETTINGS_DPI1 = 13;      ///< then one 16-bit little-endian value per stage
inline constexpr int SETTINGS_DPI_STAGES = 6;
inline constexpr int SETTINGS_SCROLL_FLAG = 48;
inline constexpr int SETTINGS_LOD_VALUE = 49;
inline constexpr int SETTINGS_SENSOR_FLAG = 50;
inline constexpr int SETTINGS_KEY_RESPOND = 51;
inline constexpr int SETTINGS_SLEEP_LIGHT = 52;
inline constexpr int SETTINGS_HIGHSPEED_MODE = 53;
inline constexpr int SETTINGS_WAKEUP_MOVE = 54; ///< wakeup_flag in the high four bits
/// Body bytes of a command 14 answer that are all 0 or all 255 in blank settings memory.
inline constexpr std::array<int, 3> SETTINGS_BLANK_BYTES{13, 14, 15};

static_assert(SETTINGS_DPI1 + 2 * SETTINGS_DPI_STAGES <= SETTINGS_SCROLL_FLAG,
              "the DPI values end before the flags begin");
static_assert(SETTINGS_WAKEUP_MOVE == PAYLOAD_BYTE + SET_CONFIG_LENGTH - 1,
              "the write's length covers the settings payload up to its last field");

// Button table (commands 8 and 9): ten slots of four bytes (type, code1, code2, code3)

inline constexpr Byte KEY_TABLE_LENGTH = 44;
inline constexpr int KEY_SLOT_COUNT = 10;
inline constexpr int KEY_SLOT_SIZE = 4;
/// Parameter of command 9 that puts every slot back to its factory action.
inline constexpr Byte KEYS_RESET_PARAMETER = 1;

/// The frame byte where slot `slot` begins in a command 9 request (in the command 8 answer it
/// begins at inBody() of it).
constexpr int keySlotByte(int slot)
{
    return PAYLOAD_BYTE + KEY_SLOT_SIZE * slot;
}

static_assert(KEY_SLOT_COUNT * KEY_SLOT_SIZE <= KEY_TABLE_LENGTH,
              "the table length covers every slot");
static_assert(KEY_TABLE_LENGTH <= PAYLOAD_SIZE, "the button table fits the payload");

// Macro write (commands 13 and 16)

/// Chunks of the macro area, one per command 13 frame.
inline constexpr int MACRO_CHUNK_SIZE = PAYLOAD_SIZE;
/// Banks of macro memory lie this many bytes apart in the address field.
inline constexpr int MACRO_BANK_SIZE = 2048;
/// A data chunk's checksum is the sum, modulo 256, of the frame bytes from here to the end.
inline constexpr int MACRO_CHECKSUM_FROM = LENGTH_BYTE;
// The closing command's fixed bytes.
inline constexpr Byte MACRO_END_PARAMETER = 0xA5;
inline constexpr Byte MACRO_END_CHECKSUM = 0x22;
inline constexpr Byte MACRO_END_RESERVED = 5;

/// The address field of chunk `chunk` of a macro write into bank `bank`.
constexpr int macroChunkAddress(int bank, int chunk)
{
    return MACRO_BANK_SIZE * bank + MACRO_CHUNK_SIZE * chunk;
}

static_assert(MACRO_CHECKSUM_FROM > CHECKSUM_BYTE, "the checksum does not sum itself");
static_assert(macroChunkAddress(0, MACRO_BANK_SIZE / MACRO_CHUNK_SIZE) < (1 << (8 * ADDRESS_SIZE)),
              "every chunk of the bank the program writes has a 16-bit address");

} // namespace zt::wire
