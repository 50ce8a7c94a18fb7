// SPDX-License-Identifier: GPL-3.0-or-later
#include "firmware/ota_command_generator.h"

#include <QtEndian>

namespace zt {

// Builds the updater's commands as byte arrays: command() writes the code and sequence byte, then
// each builder appends its fields, numbers in little-endian order. Building a command uses up a
// sequence number even if it is never sent, so commands must be built in sending order.
const QByteArray OtaCommandGenerator::FILE_SIZE = QByteArray::fromHex("58000000");

namespace {

void appendLe16(QByteArray &out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void appendLe32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

} // namespace

OtaCommandGenerator::OtaCommandGenerator(QByteArray identification)
    : m_identification(std::move(identification))
{
}

QByteArray OtaCommandGenerator::command(quint8 code)
{
    QByteArray out;
    out.append(char(code));
    // Only the low byte goes out while the counter keeps growing: 256 is written as 0.
    out.append(char(m_seqNum & 0xFF));
    ++m_seqNum;
    return out;
}

QByteArray OtaCommandGenerator::getAllInformation()
{
    QByteArray out = command(CMD_GET_INFO_TLV);
    for (quint8 type : {CMD_GET_INFO_TYPE_VERSION, CMD_GET_INFO_TYPE_CAPABILITIES,
                        CMD_GET_INFO_TYPE_STATUS, CMD_GET_INFO_TYPE_CHANNEL}) {
        out.append(char(type));
        out.append('\0');
    }
    return out;
}

QByteArray OtaCommandGenerator::getVersion()
{
    QByteArray out = command(CMD_GET_INFO);
    out.append(char(CMD_GET_INFO_TYPE_VERSION));
    return out;
}

QByteArray OtaCommandGenerator::getUpdateRequest(quint32 otaFirmwareVersion, const QByteArray &hash)
{
    QByteArray out = command(CMD_GET_INFO);
    out.append(char(CMD_GET_INFO_TYPE_UPDATE));
    appendLe16(out, quint16(otaFirmwareVersion & 0xFFFF));
    // Always four bytes: a longer hash is cut, a shorter one padded with zeros, so FILE_SIZE stays
    // at offset 9.
    out.append(hash.left(4).leftJustified(4, '\0'));
    out.append(FILE_SIZE);
    return out;
}

QByteArray OtaCommandGenerator::getBlockStart(quint32 startAddress, quint32 blockLength)
{
    QByteArray out = command(CMD_OTA_INFO);
    appendLe32(out, startAddress);
    // Code, sequence and two 4-byte fields make the 10 bytes of BLOCK_START_HEADER_LENGTH.
    appendLe32(out, blockLength);
    return out;
}

QByteArray OtaCommandGenerator::getSendData()
{
    return command(CMD_SEND_DATA);
}

// The identification is kept; the next command carries sequence 0.
void OtaCommandGenerator::reset()
{
    m_seqNum = 0;
    m_seqNumBlock = 0;
}

} // namespace zt
