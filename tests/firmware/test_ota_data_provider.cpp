// SPDX-License-Identifier: GPL-3.0-or-later
#include "firmware/ota_data_provider.h"

#include <QCryptographicHash>
#include <QTest>

using namespace zt;

namespace {

// Test data in which a read from the wrong place shows. With i * 7 alone the bytes would repeat
// every 256, and a read that is off by a whole block would still match; i / 256 shifts each run of
// 256 by one. Byte 0 is 0, byte 256 is 1 and byte 4096 is 16.
QByteArray image(qsizetype size)
{
    QByteArray bytes(size, '\0');
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 256) & 0xFF);
    return bytes;
}

// Cuts one block the way the manager does: a start packet, then data packets to the block end.
QList<int> cutBlock(OtaDataProvider &p, QByteArray *sent = nullptr)
{
    // Collects the data length of each packet in sending order, the start packet first, so a test
    // can compare the whole cut with one list.
    QList<int> lengths;
    // The result is dropped: the call is made for its effect on the provider and has to precede
    // the first read of the block.
    p.getTotalLengthToBeSent();
    // The argument is the room the header takes in the packet. With 240-byte packets a start
    // packet has 230 bytes left for data, and a data packet with its 2-byte header has 238.
    QByteArray data = p.getStartData(10);
    lengths << int(data.size());
    if (sent)
        sent->append(data);
    // Tested before the first data packet, because the start packet may already hold the whole
    // block, as with the 100-byte image.
    while (!p.isBlockSendFinish()) {
        data = p.getDataToBeSent(2);
        lengths << int(data.size());
        if (sent)
            sent->append(data);
    }
    return lengths;
}

} // namespace

// Checks how an image is read and cut into blocks and packets. The slots set sizes and a start
// address on an open provider, then let cutBlock() or single calls move it forward. Most of the
// expected lengths follow from packet size minus header size, cut off at the end of the block or
// of the image.
class TestOtaDataProvider : public QObject
{
    Q_OBJECT
private slots:
    void readerRefusesNull()
    {
        QVERIFY_THROWS_EXCEPTION(OtaDataError, OtaDataReader{QByteArray()});
        // Empty but not null: QByteArray("", 0) has a data pointer, so the reader accepts it and
        // reports size 0.
        OtaDataReader empty{QByteArray("", 0)};
        QCOMPARE(empty.getSize(), 0);
    }

    void readerRead_data()
    {
        QTest::addColumn<qint64>("offset");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<qint64>("result");
        QTest::newRow("inside") << qint64(2) << qint64(3) << qint64(3);
        // Bytes 8 and 9 are left of the ten, so a request for five gives two. A short read is no
        // error, but a read that starts at the end gives -1, not 0.
        QTest::newRow("cut at the end") << qint64(8) << qint64(5) << qint64(2);
        QTest::newRow("last byte") << qint64(9) << qint64(1) << qint64(1);
        QTest::newRow("at the end") << qint64(10) << qint64(1) << qint64(-1);
        QTest::newRow("negative") << qint64(-1) << qint64(1) << qint64(-1);
    }
    void readerRead()
    {
        QFETCH(qint64, offset);
        QFETCH(qint64, count);
        QFETCH(qint64, result);
        const QByteArray bytes = image(10);
        OtaDataReader reader(bytes);
        // The read writes at position 2 of the destination, so the two leading characters must
        // survive and the array must grow by just the bytes read.
        QByteArray destination("xx");
        QCOMPARE(reader.read(offset, destination, 2, count), result);
        if (result > 0)
            QCOMPARE(destination, "xx" + bytes.mid(offset, result));
    }

    void cutsBlocksAndPackets_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<qint64>("start");
        QTest::addColumn<QList<int>>("packets");
        // 230 + 16 x 238 = 84 bytes short of 4096: the 18th packet is cut to 58.
        QList<int> full{230};
        for (int i = 0; i < 16; ++i)
            full << 238;
        full << 58;
        QTest::newRow("full block") << qint64(113664) << qint64(0) << full;
        // 27 blocks take 110592 bytes and leave 3072: 230 + 11 x 238 = 2848, so the last packet
        // carries 224.
        QTest::newRow("last block of the image") << qint64(113664) << qint64(27 * 4096)
                                                 << (QList<int>{230} << QList<int>(11, 238) << 224);
        QTest::newRow("image smaller than a packet") << qint64(100) << qint64(0) << QList<int>{100};
        // 1000 bytes are left after address 9000: 230 + 3 x 238 = 944, and then 56. The cut counts
        // from the start address, not from a multiple of 4096.
        QTest::newRow("resume inside the image")
            << qint64(10000) << qint64(9000) << QList<int>{230, 238, 238, 238, 56};
    }
    void cutsBlocksAndPackets()
    {
        QFETCH(qint64, size);
        QFETCH(qint64, start);
        QFETCH(QList<int>, packets);
        const QByteArray bytes = image(size);
        // The braces matter: with round brackets this line would declare a function named p.
        OtaDataProvider p{OtaDataReader(bytes)};
        p.open();
        p.setBlockSize(4096);
        p.setPacketSize(240);
        p.setStartAddress(start);
        QByteArray sent;
        QCOMPARE(cutBlock(p, &sent), packets);
        QCOMPARE(sent, bytes.mid(start, sent.size()));
        // The block offset still points at the start of the block just cut, while the start
        // address has moved past the bytes read.
        QCOMPARE(p.getBlockOffset(), start);
        QCOMPARE(p.getStartAddress(), start + sent.size());
    }

    void wholeImageInBlocks()
    {
        const QByteArray bytes = image(113664);
        OtaDataProvider p{OtaDataReader(bytes)};
        p.open();
        p.setBlockSize(4096);
        p.setPacketSize(240);
        QByteArray sent;
        int blocks = 0;
        // No address is set between the rounds: each block starts where the one before ended.
        // 113664 / 4096 = 27.75, which makes 28 blocks.
        while (!p.isAllDataSent()) {
            cutBlock(p, &sent);
            ++blocks;
        }
        QCOMPARE(blocks, 28);
        QCOMPARE(sent, bytes);
        QCOMPARE(p.getProgress(), 100);
    }

    void undefinedBlockSizeIsOneBlock()
    {
        const QByteArray bytes = image(1000);
        OtaDataProvider p{OtaDataReader(bytes)};
        p.open(); // default packet size 20: 10 data bytes after a start header
        // Without a block size the whole image counts as one block, so the total is 1000 and the
        // block is far from finished after the first ten bytes.
        QCOMPARE(p.getTotalLengthToBeSent(), 1000);
        QCOMPARE(p.getStartData(10).size(), 10);
        QVERIFY(!p.isBlockSendFinish());
        QCOMPARE(p.getDataToBeSent(2).size(), 18);
    }

    void progress_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<qint64>("offset");
        QTest::addColumn<int>("progress");
        // The percentage must not divide by a size of zero. image(0) is empty but not null, so the
        // reader takes it.
        QTest::newRow("empty image") << qint64(0) << qint64(0) << 0;
        QTest::newRow("start") << qint64(113664) << qint64(0) << 0;
        QTest::newRow("rounded down") << qint64(113664) << qint64(113663) << 99;
        // 57344 of 113664 is 50.4 percent. The progress counts from the start of the image, not
        // from the address where the transfer was resumed.
        QTest::newRow("resumed above zero") << qint64(113664) << qint64(57344) << 50;
        QTest::newRow("all sent") << qint64(113664) << qint64(113664) << 100;
        QTest::newRow("never above 100") << qint64(100) << qint64(150) << 100;
    }
    void progress()
    {
        QFETCH(qint64, size);
        QFETCH(qint64, offset);
        QFETCH(int, progress);
        OtaDataProvider p{OtaDataReader(image(size))};
        p.open();
        p.setStartAddress(offset);
        QCOMPARE(p.getProgress(), progress);
    }

    void readOutsideTheImageFails()
    {
        OtaDataProvider p{OtaDataReader(image(100))};
        p.open();
        p.setPacketSize(240);
        p.setStartAddress(200);
        QVERIFY_THROWS_EXCEPTION(OtaDataError, p.getStartData(10));
        // The address right after the last byte fails as well: there is nothing to read, and an
        // empty start packet is not returned in place of the error.
        p.setStartAddress(100);
        QVERIFY_THROWS_EXCEPTION(OtaDataError, p.getStartData(10));
    }

    void packetWithoutRoomForDataFails()
    {
        // Would otherwise never advance: the block loop would not end.
        OtaDataProvider p{OtaDataReader(image(100))};
        p.open();
        p.setBlockSize(4096);
        // As large as the data packet header, which leaves zero bytes for data.
        p.setPacketSize(2);
        p.getTotalLengthToBeSent();
        QVERIFY_THROWS_EXCEPTION(OtaDataError, p.getDataToBeSent(2));
    }

    void hashCoversTheWholeImage()
    {
        const QByteArray bytes = image(5000);
        OtaDataProvider p{OtaDataReader(bytes)};
        p.open();
        // Moves the reading position to show that the hash does not depend on it. The result is
        // the first four of the 16 MD5 bytes.
        p.setStartAddress(4096);
        QCOMPARE(p.getHash(), QCryptographicHash::hash(bytes, QCryptographicHash::Md5).left(4));
    }

    void closeResets()
    {
        OtaDataProvider p{OtaDataReader(image(5000))};
        p.open();
        // Sizes and address are moved off their defaults first, so the checks after close() can
        // tell a reset from values that never changed.
        p.setBlockSize(4096);
        p.setPacketSize(240);
        p.setStartAddress(4096);
        p.getTotalLengthToBeSent();
        p.close();
        QCOMPARE(p.getStartAddress(), 0);
        QCOMPARE(p.getBlockOffset(), 0);
        QCOMPARE(p.packetSize(), quint16(20));
        QCOMPARE(p.blockSize(), OtaDefaults::UNDEFINED_BLOCK_SIZE);
    }
};

QTEST_GUILESS_MAIN(TestOtaDataProvider)
#include "test_ota_data_provider.moc"
