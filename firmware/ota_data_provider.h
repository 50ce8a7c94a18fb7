// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "firmware/ota_data_reader.h"
#include "firmware/ota_defaults.h"

#include <QByteArray>

namespace zt {

/// The send position within one image: cuts it into blocks of at most `blockSize` bytes and
/// packets of at most `packetSize` bytes (command header included), from the start address
/// the mouse asks for.
class OtaDataProvider
{
public:
    explicit OtaDataProvider(OtaDataReader dataReader);

    /// Opens the reader and takes its size.
    void open();
    /// Back to the start, with the default packet size and an undefined block size.
    void close();

    qint64 getStartAddress() const { return m_fileOffset; }
    /// Moves the send position; the mouse gives it to resume an earlier transfer.
    void setStartAddress(qint64 address) { m_fileOffset = address; }
    qint64 getBlockOffset() const { return m_blockOffset; }
    quint32 blockSize() const { return m_blockSize; }
    void setBlockSize(quint32 size) { m_blockSize = size; }
    quint16 packetSize() const { return m_packetSize; }
    void setPacketSize(quint16 size) { m_packetSize = size; }
    qint64 dataSize() const { return m_dataSize; }

    /// Percent sent, rounded down: 0 for an empty image, at most 100.
    int getProgress() const;
    bool isAllDataSent() const { return m_fileOffset == m_dataSize; }
    /// Whether the current block is complete (or the whole image is sent).
    bool isBlockSendFinish() const;
    /// The length of the block that starts now; marks the block start at the send position.
    qint64 getTotalLengthToBeSent();
    /// The first data bytes of a block, to follow a start header of `headerLength` bytes;
    /// throws OtaDataError "读取数据失败" when nothing can be read.
    QByteArray getStartData(int headerLength);
    /// The next data bytes within the block, to follow a data header; never crosses the
    /// block end. Throws like getStartData.
    QByteArray getDataToBeSent(int headerLength);
    /// The reader's digest of the whole image.
    QByteArray getHash() const { return m_dataReader.getHash(); }

private:
    bool blockSizeDefined() const { return m_blockSize != OtaDefaults::UNDEFINED_BLOCK_SIZE; }
    QByteArray readAt(qint64 n);

    OtaDataReader m_dataReader;
    qint64 m_dataSize = 0;
    qint64 m_fileOffset = 0;
    qint64 m_blockOffset = 0;
    quint32 m_blockSize = OtaDefaults::UNDEFINED_BLOCK_SIZE;
    quint16 m_packetSize = OtaDefaults::DEFAULT_MTU_SIZE - 3;
};

} // namespace zt
