// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <stdexcept>

namespace zt {

/// A failure of the image reader or the data provider; the manager reports it as its
/// data-reader error.
class OtaDataError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// Random access to the bytes of one firmware image, and its 4-byte digest.
class OtaDataReader
{
public:
    /// Copies the image; throws OtaDataError "otaData cannot be null" for a null byte array
    /// (an empty, non-null one is an empty image).
    explicit OtaDataReader(QByteArray otaData);

    /// Nothing to do: the bytes are in memory.
    void open() {}
    /// Logs the close; the reader stays usable.
    void close();
    /// The image length in bytes.
    qint64 getSize() const { return m_otaData.size(); }
    /// Copies min(count, size - offset) bytes to destination[destinationOffset...]; yields
    /// the number copied, or -1 when offset is negative or not below the image length.
    qint64 read(qint64 offset, QByteArray &destination, qint64 destinationOffset,
                qint64 count) const;
    /// The first four bytes of the MD5 digest of the whole image, in digest order.
    QByteArray getHash() const;

    const QByteArray &otaData() const { return m_otaData; }

private:
    QByteArray m_otaData;
};

} // namespace zt
