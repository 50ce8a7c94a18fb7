// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/macro_frames.h"

#include <QTest>

using namespace zt;
using namespace zt::mouse_protocol;

namespace {

// Checks how a macro area is cut into chunks of up to 56 bytes, each sent in a 64-byte frame, and
// which frame closes the write. Byte 4 of a chunk frame holds the data length, bytes 5 and 6 the
// address with the low byte first, and byte 3 the low byte of the sum of everything from byte 4
// on. The hex and padded helpers spell out the expected frames.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

QByteArray padded(QByteArray bytes, int size = 64)
{
    bytes.resize(size, '\0');
    return bytes;
}

} // namespace

class TestMacroFrames : public QObject
{
    Q_OBJECT

private slots:
    void keyWithDelayGivesTheDocumentedFrames()
    {
        // The area of one macro: A pressed, 50 ms, A released.
        const QByteArray area =
            padded(hex("44 00"), 64) + hex("00 00 80 00 32 00 42 04 02 00 82 04");
        // The area has 64 + 12 = 76 bytes, which makes one chunk of 56 and one of 20.
        QCOMPARE(macroChunkCount(area.size()), 2);
        // The checksum is 0x38 + 0x44 = 0x7C, the length plus the only data byte that is not zero.
        QCOMPARE(macroChunkFrame(area, 0), padded(hex("f0 0d 00 7c 38 00 00 00 44 00")));
        QCOMPARE(
            macroChunkFrame(area, 1),
            padded(hex("f0 0d 00 cc 14 38 00 00 0000000000000000 00008000 32004204 02008204")));
        QCOMPARE(macroClosingFrame(), padded(hex("f0 10 a5 22 00 00 00 05")));
    }

    void chunksCoverTheArea_data()
    {
        QTest::addColumn<int>("areaSize");
        QTest::addColumn<int>("chunks");
        QTest::addColumn<int>("lastLength");
        QTest::newRow("one full chunk") << 56 << 1 << 56;
        QTest::newRow("one byte into a second chunk") << 57 << 2 << 1;
        QTest::newRow("a macro without events") << 68 << 2 << 12;
        QTest::newRow("two full chunks") << 112 << 2 << 56;
    }
    void chunksCoverTheArea()
    {
        QFETCH(int, areaSize);
        QFETCH(int, chunks);
        QFETCH(int, lastLength);
        QByteArray area(areaSize, '\0');
        // Rising byte values make a chunk copied from the wrong offset visible.
        for (int i = 0; i < areaSize; ++i)
            area[i] = char(i);
        QCOMPARE(macroChunkCount(area.size()), chunks);
        const QByteArray last = macroChunkFrame(area, chunks - 1);
        QCOMPARE(last.size(), 64);
        // Without quint8, a length byte above 127 would turn negative where char is signed.
        QCOMPARE(int(quint8(last.at(4))), lastLength);
        const int address = 56 * (chunks - 1);
        QCOMPARE(last.mid(5, 2), QByteArray(1, char(address)) + '\0');
        QCOMPARE(last.mid(8, lastLength), area.mid(address));
        QCOMPARE(last.mid(8 + lastLength), QByteArray(56 - lastLength, '\0'));
    }

    void chunkAddressCountsBanks()
    {
        // 200 bytes make three full chunks and a fourth of 32, so index 3 is the last.
        const QByteArray area(200, '\x01');
        const QByteArray frame = macroChunkFrame(area, 3, 1);
        // 2048 + 3 * 56 = 2216 = 0x08A8; the last chunk holds the remaining 32 bytes.
        QCOMPARE(frame.mid(4, 3), hex("20 a8 08"));
        // The final 32 is the data: 32 bytes of value 1. The sum is 240, or 0xF0.
        QCOMPARE(quint8(frame.at(3)), quint8((0x20 + 0xa8 + 0x08 + 32) & 0xFF));
    }
};

QTEST_GUILESS_MAIN(TestMacroFrames)
#include "test_macro_frames.moc"
