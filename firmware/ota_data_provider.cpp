// SPDX-License-Identifier: GPL-3.0-or-later
#include "firmware/ota_data_provider.h"

#include <algorithm>

namespace zt {

OtaDataProvider::OtaDataProvider(OtaDataReader dataReader) : m_dataReader(std::move(dataReader)) {}

void OtaDataProvider::open()
{
    m_dataReader.open();
    m_dataSize = m_dataReader.getSize();
}

void OtaDataProvider::close()
{
    m_fileOffset = 0;
    m_blockOffset = 0;
    m_packetSize = OtaDefaults::DEFAULT_MTU_SIZE - 3;
    m_blockSize = OtaDefaults::UNDEFINED_BLOCK_SIZE;
    m_dataReader.close();
}

int OtaDataProvider::getProgress() const
{
    if (m_dataSize == 0)
        return 0;
    return int(std::clamp<qint64>(100 * m_fileOffset / m_dataSize, 0, 100));
}

bool OtaDataProvider::isBlockSendFinish() const
{
    if (!blockSizeDefined())
        return isAllDataSent();
    return m_fileOffset - m_blockOffset == qint64(m_blockSize) || isAllDataSent();
}

qint64 OtaDataProvider::getTotalLengthToBeSent()
{
    if (!blockSizeDefined())
        return m_dataSize - m_fileOffset;
    m_blockOffset = m_fileOffset;
    return std::min<qint64>(m_dataSize - m_fileOffset, m_blockSize);
}

QByteArray OtaDataProvider::getStartData(int headerLength)
{
    qint64 n = blockSizeDefined() ? qint64(m_blockSize) : m_dataSize;
    n = std::min<qint64>(n, m_packetSize - headerLength);
    if (m_fileOffset + n > m_dataSize)
        n = m_dataSize - m_fileOffset;
    return readAt(n);
}

QByteArray OtaDataProvider::getDataToBeSent(int headerLength)
{
    qint64 n = blockSizeDefined() ? qint64(m_blockSize) : m_dataSize;
    n = std::min<qint64>(n, m_packetSize - headerLength);
    if (blockSizeDefined() && m_fileOffset - m_blockOffset + n > qint64(m_blockSize))
        n = qint64(m_blockSize) - (m_fileOffset - m_blockOffset);
    if (m_fileOffset + n > m_dataSize)
        n = m_dataSize - m_fileOffset;
    return readAt(n);
}

QByteArray OtaDataProvider::readAt(qint64 n)
{
    // A packet without data would never advance the send position: the block would not end.
    if (n <= 0)
        throw OtaDataError("读取数据失败");
    QByteArray data;
    const qint64 read = m_dataReader.read(m_fileOffset, data, 0, n);
    if (read < 0)
        throw OtaDataError("读取数据失败");
    m_fileOffset += read;
    return data;
}

} // namespace zt
