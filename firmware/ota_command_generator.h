// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

namespace zt {

/// Builds the commands of the mouse's updater and keeps their sequence number: every command
/// but the identification takes the counter's value (its low 8 bits) and increments it.
class OtaCommandGenerator
{
public:
    static constexpr quint8 CMD_OTA_INFO = 160;
    static constexpr quint8 CMD_SEND_DATA = 32;
    static constexpr quint8 CMD_GET_INFO = 145;
    static constexpr quint8 CMD_NOTIFY_STATUS = 144;
    static constexpr quint8 CMD_GET_INFO_TLV = 146;

    static constexpr quint8 CMD_GET_INFO_TYPE_VERSION = 1;
    static constexpr quint8 CMD_GET_INFO_TYPE_UPDATE = 2;
    static constexpr quint8 CMD_GET_INFO_TYPE_CAPABILITIES = 3;
    static constexpr quint8 CMD_GET_INFO_TYPE_STATUS = 4;
    static constexpr quint8 CMD_GET_INFO_TYPE_CHANNEL = 6;
    static constexpr quint8 CMD_GET_INFO_TYPE_COMVERSION = 7;

    static constexpr quint16 INFO_CAPABILITIES_TWS = 1;
    static constexpr quint16 INFO_CAPABILITIES_OTA = 2;
    static constexpr quint16 INFO_STATUS_TWS_CONNECTED = 1;
    static constexpr quint8 INFO_CHANNEL_RIGHT = 0;
    static constexpr quint8 INFO_CHANNEL_LEFT = 1;

    static constexpr quint8 STATE_OK = 0;
    static constexpr quint8 STATE_ERR_SEQ = 64;
    static constexpr quint8 STATE_TWS_DISCONNECTED = 128;
    static constexpr quint8 STATE_PAUSE = 253;
    static constexpr quint8 STATE_CONTINUE = 254;
    static constexpr quint8 STATE_DONE = 255;

    /// Fixed last field of the update request (not the image size).
    static const QByteArray FILE_SIZE;

    /// Length of the block start command's header, and of the data command's header.
    static constexpr int BLOCK_START_HEADER_LENGTH = 10;
    static constexpr int DATA_HEADER_LENGTH = 2;

    /// A generator whose identification command is `identification` (7 bytes).
    explicit OtaCommandGenerator(QByteArray identification = {});

    /// The identification sequence, as it stands: it carries no sequence number.
    QByteArray identification() const { return m_identification; }
    void setIdentification(QByteArray identification)
    {
        m_identification = std::move(identification);
    }
    /// 146, seq, then the requests for version, capabilities, status and channel.
    QByteArray getAllInformation();
    /// 145, seq, 1.
    QByteArray getVersion();
    /// 145, seq, 2, the version's low 16 bits, the image digest (4 bytes), FILE_SIZE.
    QByteArray getUpdateRequest(quint32 otaFirmwareVersion, const QByteArray &hash);
    /// 160, seq, start address, block length; the block's first data bytes follow it.
    QByteArray getBlockStart(quint32 startAddress, quint32 blockLength);
    /// 32, seq; data bytes follow it.
    QByteArray getSendData();

    int seqNum() const { return m_seqNum; }
    int seqNumBlock() const { return m_seqNumBlock; }
    /// Records the counter as the current block's sequence number.
    void markBlockStart() { m_seqNumBlock = m_seqNum; }
    /// Sets the counter back to the current block's sequence number, for a resend.
    void rewindToBlockStart() { m_seqNum = m_seqNumBlock; }
    /// Both counters back to 0.
    void reset();

private:
    QByteArray command(quint8 code);

    QByteArray m_identification;
    int m_seqNum = 0;
    int m_seqNumBlock = 0;
};

} // namespace zt
