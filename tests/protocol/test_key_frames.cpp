// SPDX-License-Identifier: GPL-3.0-or-later
#include "buttons/button_table.h"
#include "protocol/key_frames.h"

#include <QTest>

using namespace zt;
using namespace zt::mouse_protocol;

// Checks the 64-byte frames that reset, write and request the mouse's key table, and the decoding
// of its 63-byte answer. Each of the ten slots takes four bytes: the type and three codes. Slots
// start at byte 8 in a frame but at byte 7 in an answer, which has no leading 0xF0. The two
// helpers build answers for the decoding tests.
class TestKeyFrames : public QObject
{
    Q_OBJECT

private:
    // Builds an answer with code 8 in byte 0 and slot i at byte 7 + 4 * i. At most 14 entries fit,
    // since 7 + 14 * 4 is 63.
    static QByteArray answerWith(const QList<ButtonAction> &slotList)
    {
        QByteArray body(63, '\0');
        body[0] = 8;
        for (int i = 0; i < slotList.size(); ++i) {
            body[7 + 4 * i] = static_cast<char>(slotList[i].type);
            body[8 + 4 * i] = static_cast<char>(slotList[i].code1);
            body[9 + 4 * i] = static_cast<char>(slotList[i].code2);
            body[10 + 4 * i] = static_cast<char>(slotList[i].code3);
        }
        return body;
    }

    static QList<ButtonAction> builtIn()
    {
        return {ButtonSlots::BuiltInSlotTable.begin(), ButtonSlots::BuiltInSlotTable.end()};
    }

private slots:
    void resetFrameCarriesFactoryBytes()
    {
        const QByteArray expected =
            QByteArray::fromHex("f0 09 01 00 2c 00 00 00"
                                "20 01 00 00 20 02 00 00 20 04 00 00 20 08 00 00 20 10 00 00"
                                "21 55 00 00 21 38 01 00 21 38 ff 00 f0 01 01 00 f0 01 02 00");
        QByteArray full = expected;
        // The text gives 48 bytes, 8 of header and 40 of slots. The rest of the frame must be
        // zero.
        full.resize(64, '\0');
        QCOMPARE(resetKeysFrame(), full);
    }

    void writeFrameCarriesEveryCurrentSlot()
    {
        // Slot 4 already holds "Mute"; assigning "Ctrl + C" to slot 2 must keep it.
        ButtonTable table = ButtonSlots::withChangedButton(ButtonSlots::factoryRecords(), 4,
                                                           QStringLiteral("mute"), {48, 226, 0, 0});
        table = ButtonSlots::withChangedButton(table, 2, QStringLiteral("Ctrl + C"), {16, 1, 6, 0});
        const QByteArray frame = setKeysFrame(table);
        QCOMPARE(frame.size(), 64);
        QCOMPARE(frame.left(8), QByteArray::fromHex("f0 09 00 00 2c 00 00 00"));
        // Slot 2 starts at 8 + 4 * 2 = 16. Decimal 16, 1, 6, 0 reads 10 01 06 00 in hex.
        QCOMPARE(frame.mid(16, 4), QByteArray::fromHex("10 01 06 00"));
        // Slot 4 starts at byte 24 and still holds the first change, 48 and 226 being 0x30 and
        // 0xE2.
        QCOMPARE(frame.mid(24, 4), QByteArray::fromHex("30 e2 00 00"));
        QCOMPARE(frame.mid(8, 8), QByteArray::fromHex("20 01 00 00 20 02 00 00"));
        QCOMPARE(frame.mid(48), QByteArray(16, '\0'));
        QCOMPARE(table.at(2).lang, QStringLiteral("105"));
    }

    void shortListKeepsBuiltInSlots()
    {
        // Only slots 0 and 1 are supplied. The frame must still carry all ten, so slot 9 at byte
        // 44 comes from the built-in table.
        ButtonTable table = ButtonSlots::factoryRecords().mid(0, 2);
        table[1].setAction({32, 0, 0, 0});
        const QByteArray frame = setKeysFrame(table);
        QCOMPARE(frame.mid(12, 4), QByteArray::fromHex("20 00 00 00"));
        QCOMPARE(frame.mid(44, 4), QByteArray::fromHex("f0 01 02 00"));
    }

    void readFrameAsksForTheTable()
    {
        QByteArray expected(64, '\0');
        expected[0] = static_cast<char>(0xF0);
        expected[1] = 8;
        expected[4] = 44;
        QCOMPARE(getKeysFrame(), expected);
    }

    void decodeReadsSlotsFromByteSeven()
    {
        QList<ButtonAction> slotList = builtIn();
        // These bytes differ from the built-in slot 3 and three of them from each other, so
        // reading from a wrong offset shows up.
        slotList[3] = {112, 5, 1, 3};
        const auto table = decodeKeysAnswer(answerWith(slotList));
        QVERIFY(table);
        QCOMPARE(table->size(), 10);
        QCOMPARE(table->at(3).action(), (ButtonAction{112, 5, 1, 3}));
        QCOMPARE(table->at(3).index, 3);
        QCOMPARE(table->at(9).action(), (ButtonAction{240, 1, 2, 0}));
        // The answer holds only raw bytes, and decoding does not fill in a name for them.
        QVERIFY(table->at(3).keyName.isEmpty());
    }

    void decodeRefusesOtherAnswers_data()
    {
        QTest::addColumn<QByteArray>("body");
        QByteArray pushed = answerWith(builtIn());
        // The slots stay valid and only the code changes from 8 to 250, so the refusal must come
        // from byte 0.
        pushed[0] = static_cast<char>(250);
        QTest::newRow("empty answer") << QByteArray();
        QTest::newRow("pushed status report") << pushed;
        // Ten slots end at byte 46, so 40 bytes cut the table off within slot 8.
        QTest::newRow("truncated") << answerWith(builtIn()).left(40);
    }
    void decodeRefusesOtherAnswers()
    {
        QFETCH(QByteArray, body);
        QVERIFY(!decodeKeysAnswer(body));
    }
};

QTEST_GUILESS_MAIN(TestKeyFrames)
#include "test_key_frames.moc"
