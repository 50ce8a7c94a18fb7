// SPDX-License-Identifier: GPL-3.0-or-later
#include "firmware/ota_data_reader.h"

#include "firmware/ota_log.h"

#include <QCryptographicHash>
#include <algorithm>
#include <cstring>

namespace zt {

OtaDataReader::OtaDataReader(QByteArray otaData) : m_otaData(std::move(otaData))
{
    if (m_otaData.isNull())
        throw OtaDataError("otaData cannot be null");
}

void OtaDataReader::close()
{
    qCDebug(lcOta) << "OtaDataReader: close";
}

qint64 OtaDataReader::read(qint64 offset, QByteArray &destination, qint64 destinationOffset,
                           qint64 count) const
{
    if (offset < 0 || offset >= m_otaData.size() || destinationOffset < 0 || count < 0)
        return -1;
    const qint64 n = std::min(count, m_otaData.size() - offset);
    if (destination.size() < destinationOffset + n)
        destination.resize(destinationOffset + n);
    std::memcpy(destination.data() + destinationOffset, m_otaData.constData() + offset, size_t(n));
    return n;
}

QByteArray OtaDataReader::getHash() const
{
    qCDebug(lcOta) << "OtaDataReader: getHash";
    return QCryptographicHash::hash(m_otaData, QCryptographicHash::Md5).left(4);
}

} // namespace zt
