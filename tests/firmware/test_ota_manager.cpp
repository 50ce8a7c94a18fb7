// SPDX-License-Identifier: GPL-3.0-or-later
#include "firmware/ota_hid_manager.h"
#include "firmware/ota_manager.h"
#include "ota_fake_device.h"

#include <QCryptographicHash>
#include <QTest>
#include <QtEndian>
#include <qcoro/qcorotask.h>

using namespace zt;
using namespace zt::test;
using namespace std::chrono_literals;

namespace {

// Goes into the manifest and must come out as the first thing written to the mouse, ahead of the
// numbered commands.
const QByteArray IDENT = QByteArray::fromHex("0a0b0c0d0e0f10");

// Starts with the four bytes of "POT" and its terminating zero, then fills each position with its
// index times 13, cut to a byte. left() matters for sizes below four.
QByteArray makeImage(qsizetype size)
{
    QByteArray b("POT", 4);
    while (b.size() < size)
        b.append(char(b.size() * 13));
    return b.left(size);
}

// Size and MD5 are taken from the image passed in, so the manifest matches until a test changes
// the image afterwards.
FirmwareManifest manifestFor(const QByteArray &image, bool standIn)
{
    FirmwareManifest m;
    m.file = QStringLiteral("test.fot");
    m.version = QStringLiteral("3.2.2");
    m.size = image.size();
    m.md5 = QCryptographicHash::hash(image, QCryptographicHash::Md5);
    m.identification = IDENT;
    m.standIn = standIn;
    return m;
}

// Builds the mouse's answer to an update request: a 3-byte head, then start address (4 bytes),
// block size (4), packet size (2) and the allowed flag (1), with the numbers in little-endian
// order. Address 4096, block 4096, packet 240 and allowed 1 give 910202 00100000 00100000 f000 01.
QByteArray updateAnswer(quint32 start, quint32 blockSize, quint16 packetSize, quint8 allowed)
{
    QByteArray a = QByteArray::fromHex("910202");
    char b[4];
    qToLittleEndian(start, b);
    a.append(b, 4);
    qToLittleEndian(blockSize, b);
    a.append(b, 4);
    // The argument is a quint16, so this fills the first two bytes of b. The other two are left
    // over from the block size and must not be appended.
    qToLittleEndian(packetSize, b);
    a.append(b, 2);
    a.append(char(allowed));
    return a;
}

// One manager on a fake update channel; every signal it emits is recorded as an event.
struct Fixture
{
    // The order of these members matters: the channel gets the backend's address and the manager
    // gets the channel's. They are destroyed in reverse, so the manager goes before what it works
    // on.
    OtaFakeBackend backend;
    OtaHidManager channel{&backend};
    std::unique_ptr<OtaManager> manager;
    QStringList events;
    // Has to stay above the manifest, whose initializer reads the finished image.
    QByteArray image;
    FirmwareManifest manifest;

    // The default of 5000 bytes makes two blocks of 4096 and 904. Tests that want the first block
    // to be the last as well pass 300.
    explicit Fixture(qsizetype size = 5000, bool simulated = true, bool standIn = true)
        : image(makeImage(size)), manifest(manifestFor(image, standIn))
    {
        backend.devices << OtaFakeBackend::device(7, 0xA8A4, {{0xFF01, 0x10}, {0xFFAB, 1}},
                                                  simulated);
        QCoro::waitFor(channel.findDevice(0xA8A4, 0x2255));
        // Both time-outs are short, so a test that waits for one to expire ends well inside the
        // five seconds that the QTRY macros allow.
        manager = std::make_unique<OtaManager>(&channel, 100ms, 150ms);
        record(&OtaManager::otaStart, [] { return QStringLiteral("start"); });
        record(&OtaManager::otaFinish, [] { return QStringLiteral("finish"); });
        record(&OtaManager::otaError, [](const OtaError &e) {
            // An error without a device status is recorded with -1, as in
            // "error:REFUSED_BY_DEVICE:-1". Device statuses appear in decimal, so 0x41 shows as
            // 65.
            return QStringLiteral("error:%1:%2").arg(e.name()).arg(e.deviceErrorCode.value_or(-1));
        });
        record(&OtaManager::otaReady, [] { return QStringLiteral("ready"); });
        record(&OtaManager::otaPause, [] { return QStringLiteral("pause"); });
        record(&OtaManager::otaContinue, [] { return QStringLiteral("continue"); });
        record(&OtaManager::receiveVersion,
               [](int v) { return QStringLiteral("version:%1").arg(v); });
        record(&OtaManager::receiveIsTWS, [](bool v) { return QStringLiteral("tws:%1").arg(v); });
        record(&OtaManager::receiveTWSConnected,
               [](bool v) { return QStringLiteral("twsConnected:%1").arg(v); });
        record(&OtaManager::receiveChannel, [](bool left) {
            return left ? QStringLiteral("channel:left") : QStringLiteral("channel:right");
        });
        record(&OtaManager::receiveComVersion,
               [](const QString &v) { return QStringLiteral("comVersion:") + v; });
    }

    /// Adds the text `describe` makes of each emission of `signal` to the events.
    template <typename Signal, typename Describe> void record(Signal signal, Describe describe)
    {
        // The manager is sender and context at once, so the connection ends with it. The lambda
        // keeps the fixture's address, so a fixture must stay where it was made.
        QObject::connect(manager.get(), signal, manager.get(),
                         [this, describe](auto &&...args) { events << describe(args...); });
    }

    // Runs the opening steps in the order the manager needs: image and manifest, then
    // prepareToUpdate(), then startOTA(). It stops at the first step that fails and reports this
    // as false, which lets the image tests use it for refusals too.
    bool contact()
    {
        if (!manager->setOtaData(image, manifest))
            return false;
        return QCoro::waitFor(manager->prepareToUpdate()) && QCoro::waitFor(manager->startOTA());
    }

    // Contact, version and update answers: the first block goes out.
    void startTransfer(quint32 startAddress = 0)
    {
        // QVERIFY returns from the function it stands in, so this helper has to be void. contact()
        // returns a bool and leaves the checking to its caller.
        QVERIFY(contact());
        // Answers the version request so that the update request follows. That request takes
        // sequence number 2, which leaves 3 for the first block start.
        backend.answer(QByteArray::fromHex("91010119"));
        backend.answer(updateAnswer(startAddress, 4096, 240, 1));
        // The packets go out while the event loop runs, so the end of the block has to be waited
        // for. The null check comes first because the manager may have no provider.
        QTRY_VERIFY(manager->dataProvider() && manager->dataProvider()->isBlockSendFinish());
        QVERIFY(manager->isTimerRunning());
        // Drops the events of the contact phase, so tests can compare the list with just what
        // happens after the first block.
        events.clear();
    }

    /// The sequence numbers of the block starts written so far.
    QList<int> blockStartSeqs() const
    {
        QList<int> seqs;
        // Looks at whole packets rather than single reports. In a packet, byte 0 tells a block
        // start (160) from a data packet, and ten bytes is the length of its header.
        for (const QByteArray &p : backend.payloads())
            if (p.size() >= 10 && quint8(p[0]) == 160)
                seqs << quint8(p[1]);
        return seqs;
    }
};

} // namespace

// Drives one update attempt through the fake device and checks the written packets and the
// recorded signals. An attempt runs from contact through the version answer and the update answer
// to the blocks, each of which waits for a status, and ends with done, an error or a time-out.
// Tests play the mouse with answer(), enter at the stage they need through contact() or
// startTransfer(), and use QTRY where packets or timers need the event loop.
class TestOtaManager : public QObject
{
    Q_OBJECT
private slots:
    void firstContact()
    {
        Fixture f;
        QVERIFY(f.contact());
        // The identification has no sequence number, so the information request gets 0 and the
        // version request 1. The version is asked for at once, without waiting for the information
        // to arrive.
        QCOMPARE(f.backend.pieces(),
                 (QList<QByteArray>{IDENT, QByteArray::fromHex("92000100030004000600"),
                                    QByteArray::fromHex("910101")}));
        QCOMPARE(f.events, (QStringList{"ready", "start"}));
        QVERIFY(f.manager->isTimerRunning());
        QVERIFY(!f.manager->needIdentification());
    }

    void answers_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QStringList>("events");
        // Behind the two head bytes an item is its kind, the length of its value, and the value.
        // Kind 1 with 19 03 is little-endian 0x0319 = 793; kind 7 with 01 02 is printed byte by
        // byte as "1.2". The signals come in item order, and "ready" follows once at the end.
        QTest::newRow("all items")
            << QByteArray::fromHex("9200"
                                   "01021903"
                                   "03020300"
                                   "04020100"
                                   "060101"
                                   "07020102")
            << QStringList{"version:793",  "tws:1",          "twsConnected:1",
                           "channel:left", "comVersion:1.2", "ready"};
        // Kind 1 claims three value bytes where a version has two. The parser must still step over
        // all three to find the channel item behind them.
        QTest::newRow("item of wrong length is ignored, the others apply")
            << QByteArray::fromHex("9200"
                                   "010319030a"
                                   "060100")
            << QStringList{"channel:right", "ready"};
        // 1 means left and 0 means right. Any other value must not fall through to one of them, so
        // no channel signal appears.
        QTest::newRow("channel value 2 does nothing") << QByteArray::fromHex("9200"
                                                                             "060102")
                                                      << QStringList{"ready"};
        QTest::newRow("capabilities without pairing") << QByteArray::fromHex("9200"
                                                                             "03020200")
                                                      << QStringList{"tws:0", "ready"};
        // The item claims five bytes and three follow. Reading on would run past the end of the
        // answer, yet "ready" is still reported.
        QTest::newRow("item cut short") << QByteArray::fromHex("9200"
                                                               "0105190300")
                                        << QStringList{"ready"};
        // The two bytes that are there would make a valid version 793. The item must be judged by
        // its stated length of 5, not by what is left.
        QTest::newRow("item cut short to the length of its kind") << QByteArray::fromHex("9200"
                                                                                         "01051903")
                                                                  << QStringList{"ready"};
        // An answer that begins with 91 has no length byte: after the kind (7) the value follows
        // directly. 02 0a gives "2.10", since each byte is printed in decimal, and no "ready"
        // comes with it.
        QTest::newRow("protocol version item")
            << QByteArray::fromHex("910007020a") << QStringList{"comVersion:2.10"};
        QTest::newRow("shorter than 3 bytes") << QByteArray::fromHex("9000") << QStringList{};
        QTest::newRow("unknown answer") << QByteArray::fromHex("55000000") << QStringList{};
    }
    void answers()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QStringList, events);
        Fixture f;
        QVERIFY(f.contact());
        // Contact itself has already recorded "ready" and "start", which would hide whether the
        // answer caused a signal.
        f.events.clear();
        f.backend.answer(answer);
        QCOMPARE(f.events, events);
    }

    void versionAnswerLeadsToUpdateRequest()
    {
        Fixture f;
        QVERIFY(f.contact());
        f.backend.answer(QByteArray::fromHex("91010119ff00")); // wrong length: version not taken
        QCOMPARE(f.manager->deviceFirmwareVersion(),
                 qint64(OtaManager::UNDEFINED_FIRMWARE_VERSION));
        // 0x19 + 3 x 256 = 793. Two value bytes are taken as a version, while the three above left
        // it undefined.
        f.backend.answer(QByteArray::fromHex("9101011903"));
        QCOMPARE(f.manager->deviceFirmwareVersion(), 793);
        const QByteArray digest =
            QCryptographicHash::hash(f.image, QCryptographicHash::Md5).left(4);
        // The version is never set: the request always carries 255 255.
        QCOMPARE(f.backend.pieces().last(),
                 QByteArray::fromHex("910302ffff") + digest + QByteArray::fromHex("58000000"));
        QVERIFY(f.manager->isTimerRunning());
    }

    void updateAnswerStartsTheBlockWhereTheMouseSays()
    {
        Fixture f;
        QVERIFY(f.contact());
        // No version answer was given, so no update request went out. The block start is therefore
        // the fourth thing written and has sequence number 2.
        f.backend.answer(updateAnswer(4096, 4096, 240, 1));
        QTRY_VERIFY(f.manager->dataProvider()->isAllDataSent());
        const QList<QByteArray> pieces = f.backend.pieces();
        // 904 bytes from 4096: 160, seq, address 4096, length 904, then 52 data bytes.
        QCOMPARE(pieces[3], QByteArray::fromHex("a00200100000"
                                                "88030000") +
                                f.image.mid(4096, 52));
        QCOMPARE(f.manager->blockSize(), 4096u);
        QCOMPARE(f.manager->packetSize(), quint16(240));
    }

    void refusedUpdate()
    {
        Fixture f;
        QVERIFY(f.contact());
        // Counted after contact, so the comparison below shows that the refusal is not followed by
        // any further write.
        const auto written = f.backend.writes.size();
        f.backend.answer(updateAnswer(0, 4096, 240, 0));
        QCOMPARE(f.events.last(), QStringLiteral("error:REFUSED_BY_DEVICE:-1"));
        QCOMPARE(f.backend.writes.size(), written);
        QVERIFY(!f.manager->dataProvider());
        QVERIFY(!f.manager->isTimerRunning());
    }

    void blockStatusEndsTheAttempt_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("event");
        // Done means the whole image was checked: after the first block it is a fault.
        QTest::newRow("done before the last block") << 255 << "error:EARLY_DONE:-1";
        QTest::newRow("pair disconnected") << 128 << "error:REPORT_FROM_DEVICE:128";
        // 0x41 is one above the sequence error 0x40, which is answered with a resend. Here the
        // attempt ends and the status is passed on as 65.
        QTest::newRow("other status") << 0x41 << "error:REPORT_FROM_DEVICE:65";
        QTest::newRow("status 1") << 1 << "error:REPORT_FROM_DEVICE:1";
    }
    void blockStatusEndsTheAttempt()
    {
        QFETCH(int, status);
        QFETCH(QString, event);
        Fixture f;
        f.startTransfer();
        // A block status answer is 90, a sequence byte and the status, so appending one byte makes
        // it complete.
        f.backend.answer(QByteArray::fromHex("9000") + char(status));
        QCOMPARE(f.events, QStringList{event});
        QVERIFY(!f.manager->dataProvider());
        QVERIFY(!f.manager->isTimerRunning());
        // After an error the manager is back at the beginning: the next attempt has to identify
        // itself again and number its commands from 0.
        QVERIFY(f.manager->needIdentification());
        QCOMPARE(f.manager->commandGenerator().seqNum(), 0);
    }

    void statusOkSendsTheNextBlockThenWaitsForDone()
    {
        Fixture f;
        f.startTransfer();
        // Status 0 for the first block of 4096 releases the second one, which carries the
        // remaining 904 bytes.
        f.backend.answer(QByteArray::fromHex("900000"));
        QTRY_VERIFY(f.manager->dataProvider()->isAllDataSent());
        QCOMPARE(f.blockStartSeqs().size(), 2);
        // The same status after the last block must not start a third one. The image counts as
        // accepted when 255 arrives, not when the last byte is sent.
        f.backend.answer(QByteArray::fromHex("900000"));
        QVERIFY(f.manager->isTimerRunning()); // the wait for done has its own time-out
        f.backend.answer(QByteArray::fromHex("9000ff"));
        QCOMPARE(f.events.last(), QStringLiteral("finish"));
    }

    void waitForDoneTimesOut()
    {
        // One block holds the whole image, so a single OK brings the manager to the wait for done,
        // which then never comes.
        Fixture f(300);
        f.startTransfer();
        f.backend.answer(QByteArray::fromHex("900000"));
        QTRY_COMPARE(f.events, QStringList{"error:TIMEOUT_RECEIVE_RESPONSE:-1"});
    }

    void sequenceErrorResendsTheBlockOnce()
    {
        Fixture f;
        f.startTransfer();
        // Identification, information, version and update request, then the block.
        const QList<QByteArray> block = f.backend.payloads().mid(4);
        // Status 0x40 sends the block again. Repeating the old sequence numbers takes both steps:
        // the counter goes back to 3 and the reading position to the start of the block.
        f.backend.answer(QByteArray::fromHex("900040"));
        QTRY_VERIFY(f.manager->dataProvider()->isBlockSendFinish());
        QVERIFY(f.manager->isReSend());
        // The same packets again, with the block's own sequence numbers.
        QCOMPARE(f.backend.payloads().mid(4 + block.size()), block);
        QCOMPARE(f.blockStartSeqs(), (QList<int>{3, 3}));
        // A second one in the same block is not answered; the running timer ends the attempt.
        const auto written = f.backend.writes.size();
        // One resend is allowed per block. Without that limit, a mouse that keeps reporting the
        // error would keep the attempt going for ever.
        f.backend.answer(QByteArray::fromHex("900040"));
        QCOMPARE(f.backend.writes.size(), written);
        QTRY_COMPARE(f.events, QStringList{"error:TIMEOUT_RECEIVE_RESPONSE:-1"});
    }

    void sequenceErrorInTheLastBlockIsResent()
    {
        Fixture f(300);
        f.startTransfer();
        // All data counts as sent here, the same state in which status 0 means waiting for done.
        // The sequence error must still take the position back and send the block again.
        QVERIFY(f.manager->dataProvider()->isAllDataSent());
        f.backend.answer(QByteArray::fromHex("900040"));
        QTRY_COMPARE(f.blockStartSeqs().size(), 2);
        f.backend.answer(QByteArray::fromHex("900000"));
        f.backend.answer(QByteArray::fromHex("9000ff"));
        QCOMPARE(f.events, QStringList{"finish"});
    }

    void pauseStopsSendingAndContinueStartsAgain()
    {
        Fixture f;
        QVERIFY(f.contact());
        f.backend.answer(updateAnswer(0, 4096, 240, 1));
        // There is no wait between the two answers, so the pause (253) arrives before the send
        // loop has finished. The loop has to notice it and stop between packets.
        f.backend.answer(QByteArray::fromHex("9000fd")); // while the block is going out
        QCOMPARE(f.events, (QStringList{"ready", "start", "pause"}));
        QVERIFY(f.manager->isUpdatePause());
        QVERIFY(!f.manager->allowedUpdate());
        QVERIFY(!f.manager->isTimerRunning()); // no time-out while paused
        // How many packets got out before the pause is not fixed, so later checks count from this
        // point.
        const auto pausedAt = f.backend.payloads().size();

        // Continue (254) does not pick up in the middle of the block. The manager asks for version
        // and update again, and the mouse decides from which address the transfer goes on.
        f.backend.answer(QByteArray::fromHex("9000fe"));
        QCOMPARE(f.events.last(), QStringLiteral("continue"));
        QVERIFY(!f.manager->isUpdatePause());
        QVERIFY(f.manager->isTimerRunning());
        f.backend.answer(QByteArray::fromHex("9101011903"));
        f.backend.answer(updateAnswer(0, 4096, 240, 1));
        QTRY_VERIFY(f.manager->dataProvider()->isBlockSendFinish());
        QCOMPARE(f.manager->dataProvider()->getStartAddress(), 4096);

        // After the pause: version request, update request, then the block from the address
        // the mouse gave, its packets in sequence (the stopped loop sent nothing in between).
        const QList<QByteArray> after = f.backend.payloads().mid(pausedAt);
        // Byte 1 is left out because the sequence number depends on how far the stopped block had
        // come.
        QCOMPARE(after[0].left(1) + after[0].mid(2), QByteArray::fromHex("9101"));
        QCOMPARE(after[1].left(1) + after[1].mid(2, 1), QByteArray::fromHex("9102"));
        QCOMPARE(after[2].mid(2, 4), QByteArray::fromHex("00000000"));
        // The version request, the update request and the block start, then 17 data packets: 230 +
        // 16 x 238 = 4038, and 58 more make 4096.
        QCOMPARE(after.size(), 3 + 17);
        // The numbers must rise by one from the block start on. A gap would mean that the stopped
        // loop had sent a packet of its own. Comparing as quint8 keeps this true when the byte
        // wraps.
        for (int i = 2; i < after.size(); ++i)
            QCOMPARE(quint8(after[i][1]), quint8(after[2][1] + i - 2));
    }

    void strayAnswerKeepsTheWait_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("stray");
        // The second is the fuzzer's answer: an item of no known kind.
        QTest::newRow("all information again while the version is awaited")
            << QByteArray() << QByteArray::fromHex("9200060101");
        QTest::newRow("unknown item while the update answer is awaited")
            << QByteArray::fromHex("9101011903") << QByteArray::fromHex("9106059101");
        // The third byte is status 0, which during a transfer calls for the next block. No update
        // answer has come yet, so it must not start one.
        QTest::newRow("block status before the update was allowed")
            << QByteArray() << QByteArray::fromHex("90b7000100");
    }
    void strayAnswerKeepsTheWait()
    {
        // An answer to no request that waits must not stop the wait or start sending: the
        // mouse that never sends the awaited answer still ends the attempt at the time-out.
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, stray);
        Fixture f;
        QVERIFY(f.contact());
        // Moves the attempt on by one regular answer, so the stray one meets the wait for the
        // update answer instead of the wait for the version.
        if (!before.isEmpty())
            f.backend.answer(before);
        f.backend.answer(stray);
        QVERIFY(f.manager->isTimerRunning());
        // Checked at once as well as the timer, since the time-out error at the end alone would
        // not show that a block had been started by mistake.
        QVERIFY(f.blockStartSeqs().isEmpty());
        QTRY_COMPARE(f.events.last(), QStringLiteral("error:TIMEOUT_RECEIVE_RESPONSE:-1"));
    }

    void noAnswerTimesOut()
    {
        Fixture f;
        QVERIFY(f.contact());
        QTRY_COMPARE(f.events.last(), QStringLiteral("error:TIMEOUT_RECEIVE_RESPONSE:-1"));
        // The provider is dropped on a time-out too, so a later attempt has to pass the image in
        // again.
        QVERIFY(!f.manager->dataProvider());
    }

    void imageSafety_data()
    {
        QTest::addColumn<bool>("simulated");
        QTest::addColumn<bool>("standIn");
        QTest::addColumn<bool>("corrupt");
        QTest::addColumn<QString>("error");
        // The standIn flag of the manifest and the simulated flag of the device are weighed
        // together: a flagged image is accepted by a simulated mouse and refused for a real one.
        // An empty error text means that the image may be sent.
        QTest::newRow("stand-in to a real mouse") << false << true << false << "STAND_IN_IMAGE";
        QTest::newRow("corrupt image") << true << true << true << "IMAGE_MISMATCH";
        QTest::newRow("corrupt genuine image") << false << false << true << "IMAGE_MISMATCH";
        QTest::newRow("stand-in to the simulated mouse") << true << true << false << "";
        QTest::newRow("genuine image to a real mouse") << false << false << false << "";
    }
    void imageSafety()
    {
        QFETCH(bool, simulated);
        QFETCH(bool, standIn);
        QFETCH(bool, corrupt);
        QFETCH(QString, error);
        Fixture f(5000, simulated, standIn);
        // Changes one bit after the manifest was made. The size still fits, so the mismatch can be
        // found by the MD5 alone, and it is reported on real and simulated devices alike.
        if (corrupt)
            f.image[100] = char(f.image[100] ^ 1);
        const bool sent = f.contact();
        QCOMPARE(sent, error.isEmpty());
        if (error.isEmpty()) {
            // Identification, information and version request, which fit into one report each.
            QCOMPARE(f.backend.writes.size(), 3);
            return;
        }
        QCOMPARE(f.events, QStringList{"error:" + error + ":-1"});
        QCOMPARE(f.manager->lastError()->name(), error);
        // Nothing reaches the mouse, however the manager is called.
        QVERIFY(!QCoro::waitFor(f.manager->prepareToUpdate()));
        QVERIFY(!QCoro::waitFor(f.manager->startOTA()));
        QVERIFY(f.backend.writes.isEmpty());
    }

    void releaseKeepsTheMouseSizes()
    {
        Fixture f;
        QVERIFY(f.contact());
        // Sizes other than the 4096 and 240 used elsewhere, so the values after release() can be
        // traced to this answer.
        f.backend.answer(updateAnswer(0, 2048, 120, 1));
        QTRY_VERIFY(f.manager->dataProvider()->isBlockSendFinish());
        // Called while the manager waits for the block status, so the timer must be stopped here
        // or it would later report a time-out for an attempt that is over.
        f.manager->release();
        QVERIFY(!f.manager->dataProvider());
        QVERIFY(!f.manager->allowedUpdate());
        QVERIFY(f.manager->needIdentification());
        QVERIFY(!f.manager->isTimerRunning());
        QCOMPARE(f.manager->commandGenerator().seqNum(), 0);
        QCOMPARE(f.manager->blockSize(), 2048u);
        QCOMPARE(f.manager->packetSize(), quint16(120));
        // The next attempt starts from contact again, with the sizes the mouse gave.
        f.backend.writes.clear();
        QVERIFY(f.contact());
        QCOMPARE(f.backend.pieces().first(), IDENT);
        // No update answer has come in the second attempt yet, so 2048 can only be the size kept
        // from the first.
        QCOMPARE(f.manager->dataProvider()->blockSize(), 2048u);
    }
};

QTEST_GUILESS_MAIN(TestOtaManager)
#include "test_ota_manager.moc"
