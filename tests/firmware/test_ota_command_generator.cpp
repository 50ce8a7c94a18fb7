// SPDX-License-Identifier: GPL-3.0-or-later
#include "firmware/ota_command_generator.h"
#include "firmware/ota_error.h"

#include <QTest>

using namespace zt;

// Pins the exact bytes of the update commands, the sequence numbers they take, and the codes and
// texts of OtaError. Apart from the identification, the commands tested here carry the low byte of
// a running counter as their second byte, so the order of calls inside a slot decides the hex it
// expects.
class TestOtaCommandGenerator : public QObject
{
    Q_OBJECT
private slots:
    void firstCommandsOfAnAttempt()
    {
        const QByteArray ident = QByteArray::fromHex("01020304050607");
        OtaCommandGenerator g(ident);
        QCOMPARE(g.identification(), ident); // no sequence number taken
        QCOMPARE(g.getAllInformation(), QByteArray::fromHex("92000100030004000600"));
        QCOMPARE(g.getVersion(), QByteArray::fromHex("910101"));
        // Sequence number 2, because the two commands before it took 0 and 1. The version
        // 0xFFFFFFFF fills just two bytes (ff ff), and the four digest bytes follow unchanged.
        QCOMPARE(g.getUpdateRequest(0xFFFFFFFFu, QByteArray::fromHex("a1b2c3d4")),
                 QByteArray::fromHex("910202ffffa1b2c3d458000000"));
        QCOMPARE(g.seqNum(), 3);
    }

    void blockAndDataCommands()
    {
        OtaCommandGenerator g;
        for (int i = 0; i < 3; ++i)
            g.getVersion();
        // Has to come before getBlockStart(): the counter stands at 3 after the three version
        // requests, and that is the number rewindToBlockStart() must return to.
        g.markBlockStart();
        // Address and length are little-endian: 0x12345678 becomes 78 56 34 12, and 4096 (0x1000)
        // becomes 00 10 00 00.
        QCOMPARE(g.getBlockStart(0x12345678, 4096), QByteArray::fromHex("a00378563412"
                                                                        "00100000"));
        QCOMPARE(g.getSendData(), QByteArray::fromHex("2004"));
        QCOMPARE(g.getSendData(), QByteArray::fromHex("2005"));
        // A resend repeats the block start's sequence number.
        g.rewindToBlockStart();
        QCOMPARE(g.getBlockStart(0x12345678, 4096).left(2), QByteArray::fromHex("a003"));
        g.reset();
        QCOMPARE(g.getVersion(), QByteArray::fromHex("910001"));
    }

    void sequenceNumberWrapsInItsLowByte()
    {
        OtaCommandGenerator g;
        // These calls take 0 to 254. The next packet shows ff and the one after it 00, while
        // seqNum() counts on to 257: the wrap is in the packet byte, not in the counter.
        for (int i = 0; i < 255; ++i)
            g.getSendData();
        QCOMPARE(g.getSendData(), QByteArray::fromHex("20ff"));
        QCOMPARE(g.getSendData(), QByteArray::fromHex("2000"));
        QCOMPARE(g.seqNum(), 257);
    }

    void errorKinds_data()
    {
        QTest::addColumn<OtaError>("error");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        // Both device statuses share code 2000, so the status itself can be told from the text
        // alone, where it stands in upper-case hex.
        QTest::newRow("device status 128")
            << OtaError{OtaErrorKind::REPORT_FROM_DEVICE, 0x80} << 2000
            << QStringLiteral("设备上报错误 (错误代码: 0x80)");
        QTest::newRow("device status 0xab")
            << OtaError{OtaErrorKind::REPORT_FROM_DEVICE, 0xab} << 2000
            << QStringLiteral("设备上报错误 (错误代码: 0xAB)");
        QTest::newRow("refused") << OtaError{OtaErrorKind::REFUSED_BY_DEVICE, std::nullopt} << 2001
                                 << QStringLiteral("设备拒绝了升级");
        QTest::newRow("timeout") << OtaError{OtaErrorKind::TIMEOUT_RECEIVE_RESPONSE, std::nullopt}
                                 << 2002 << QStringLiteral("等待设备回复超时");
        QTest::newRow("data reader") << OtaError{OtaErrorKind::DATA_READER_ERROR, std::nullopt}
                                     << 3000 << QStringLiteral("DataReader错误");
    }
    void errorKinds()
    {
        QFETCH(OtaError, error);
        QFETCH(int, code);
        QFETCH(QString, text);
        QCOMPARE(error.errorCode(), code);
        QCOMPARE(error.toString(), text);
    }

    void imageRefusalsHaveTheirOwnCodes()
    {
        const OtaError standIn{OtaErrorKind::STAND_IN_IMAGE, std::nullopt};
        const OtaError mismatch{OtaErrorKind::IMAGE_MISMATCH, std::nullopt};
        QCOMPARE(standIn.errorCode(), 3001);
        QCOMPARE(mismatch.errorCode(), 3002);
        QVERIFY(standIn.toString().contains(QLatin1String("stand-in")));
        QVERIFY(mismatch.toString().contains(QLatin1String("manifest")));
    }
};

QTEST_GUILESS_MAIN(TestOtaCommandGenerator)
#include "test_ota_command_generator.moc"
