// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim_test_rig.h"

#include <QRegularExpression>

using namespace zt;
using zt::test::body;
using zt::test::commandFrame;
using zt::test::Rig;

namespace {

using Mode = SimulatedBackend::Mode;

// Ten slots of four bytes, 40 in all. The table is spelled out here rather than taken from
// SimulatedMouse, so an accidental change to the simulator's defaults makes a test fail.
const QByteArray FACTORY_TABLE = QByteArray::fromHex("20010000 20020000 20040000 20080000"
                                                     "20100000 21550000 21380100 2138ff00"
                                                     "f0010100 f0010200");
// The product defaults in the settings layout: 1000 Hz, six stages, stage 2 active,
// 800/1600/2400/3200/6500/10000 DPI, LOD 1, response 8, sleep 10.
QByteArray factorySettings()
{
    QByteArray s = QByteArray::fromHex("0000040602"
                                       "2003"
                                       "4006"
                                       "6009"
                                       "800c"
                                       "6419"
                                       "1027");
    s += QByteArray(23, 0);
    s += QByteArray::fromHex("00010008"
                             "0a0000");
    return s;
}

QByteArray customTable()
{
    QByteArray t = FACTORY_TABLE;
    t.replace(8, 4, QByteArray::fromHex("10010600")); // slot 2: Ctrl + C
    return t;
}

// Changes a byte near the start, a two-byte value and the very last byte, 46, so a write or read
// that stops short of the full 47 bytes does not compare equal. The DPI e0 2e is 0x2ee0, or 12000.
QByteArray customSettings()
{
    QByteArray s = factorySettings();
    s[2] = 2;                                     // 250 Hz
    s.replace(5, 2, QByteArray::fromHex("e02e")); // 12000 DPI
    s[46] = 0x11;                                 // wake on move, light off on move
    return s;
}

} // namespace

// Each test builds its own Rig, so no mouse state passes between tests. Requests go out as whole
// frames with report ID 240 in front, while answers are mostly examined as bodies without it: the
// command is byte 1 of a frame but byte 0 of a body.
class TestSimulatedMouse : public QObject
{
    Q_OBJECT
private slots:
    void answersCommands_data();
    void answersCommands();
    void takesMacroWrite();
    void refusesBadMacroChunk_data();
    void refusesBadMacroChunk();
    void receiverWithMouseOffAnswersNothing();
    void dropsFirstAnswers();
    void answersLaterThanTheWrite();
    void pushesStatusBeforeAnswer();
    void pushesReports();
    void otherReportIdsGoToHandler();
    void recordsTrace();
    void usbFrameTimeSerialisesReports();
};

void TestSimulatedMouse::answersCommands_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QList<QByteArray>>("requests"); // frame bytes from byte 1; last is checked
    QTest::addColumn<QByteArray>("answer");          // the whole 63-byte body

    // The text has 18 characters and is padded with zeros to 24 bytes; in the expected answer it
    // starts at byte 8, after the repeated request and four zeros.
    const QByteArray text = QByteArray("ZT460RX 2506181030").leftJustified(24, 0);
    // Puts five characters over five zeros at byte 25, so the body keeps its length. A version of
    // another length would shift the bytes behind it and fail the comparison.
    auto versionBody = [](const char *digits) {
        QByteArray b = body(QByteArray::fromHex("04"));
        b.replace(25, 5, digits);
        return b;
    };

    QTest::newRow("237 connection status")
        << int(Mode::Cable) << QStringList{} << QList<QByteArray>{QByteArray::fromHex("ed")}
        << body(QByteArray::fromHex("ed000000000000 0101"));
    QTest::newRow("237 through the receiver")
        << int(Mode::Receiver) << QStringList{} << QList<QByteArray>{QByteArray::fromHex("ed")}
        << body(QByteArray::fromHex("ed000000000000 0101"));
    QTest::newRow("82 device text")
        << int(Mode::Cable) << QStringList{} << QList<QByteArray>{QByteArray::fromHex("5201001a")}
        << body(QByteArray::fromHex("5201001a000000 00") + text);
    QTest::newRow("4 version, default")
        << int(Mode::Cable) << QStringList{} << QList<QByteArray>{QByteArray::fromHex("04")}
        << versionBody("3.1.9");
    QTest::newRow("4 version, set")
        << int(Mode::Receiver) << QStringList{"version=2.0.5"}
        << QList<QByteArray>{QByteArray::fromHex("04")} << versionBody("2.0.5");
    QTest::newRow("8 factory table")
        << int(Mode::Cable) << QStringList{} << QList<QByteArray>{QByteArray::fromHex("0800002c")}
        << body(QByteArray::fromHex("0800002c000000") + FACTORY_TABLE);
    // The write is followed by a read because the answer to command 9 does not show the stored
    // table; only the read can.
    QTest::newRow("9 then 8") << int(Mode::Cable) << QStringList{}
                              << QList<QByteArray>{QByteArray::fromHex("0900002c000000") +
                                                       customTable(),
                                                   QByteArray::fromHex("0800002c")}
                              << body(QByteArray::fromHex("0800002c000000") + customTable());
    // The custom table goes in first, so that a restore can be told from a table that never
    // changed. The restore also carries 40 bytes of 0x55, which must not end up in the table.
    QTest::newRow("9 with parameter 1 restores the factory table")
        << int(Mode::Cable) << QStringList{}
        << QList<QByteArray>{QByteArray::fromHex("0900002c000000") + customTable(),
                             QByteArray::fromHex("0901002c000000") + QByteArray(40, char(0x55)),
                             QByteArray::fromHex("0800002c")}
        << body(QByteArray::fromHex("0800002c000000") + FACTORY_TABLE);
    // With a single request, the write's own answer is what gets compared: the first four bytes
    // come back and the table does not.
    QTest::newRow("9 answer repeats the header")
        << int(Mode::Cable) << QStringList{}
        << QList<QByteArray>{QByteArray::fromHex("0900002c000000") + customTable()}
        << body(QByteArray::fromHex("0900002c"));
    QTest::newRow("14 factory settings")
        << int(Mode::Cable) << QStringList{} << QList<QByteArray>{QByteArray::fromHex("0e00002e")}
        << body(QByteArray::fromHex("0e00002e000000") + factorySettings());
    QTest::newRow("14 blank settings")
        << int(Mode::Cable) << QStringList{"blank-settings"}
        << QList<QByteArray>{QByteArray::fromHex("0e00002e")}
        << body(QByteArray::fromHex("0e00002e000000") + QByteArray(47, char(0xFF)));
    QTest::newRow("15 then 14") << int(Mode::Cable) << QStringList{}
                                << QList<QByteArray>{QByteArray::fromHex("0f00002f000000") +
                                                         customSettings(),
                                                     QByteArray::fromHex("0e00002e")}
                                << body(QByteArray::fromHex("0e00002e000000") + customSettings());
}

void TestSimulatedMouse::answersCommands()
{
    QFETCH(int, mode);
    QFETCH(QStringList, options);
    QFETCH(QList<QByteArray>, requests);
    QFETCH(QByteArray, answer);

    QString error;
    const auto parsed = SimOptions::parse(options, &error);
    QVERIFY2(parsed, qPrintable(error));
    Rig rig(Mode(mode), *parsed);
    QVERIFY(rig.handle);

    QByteArray last;
    // `exchange` waits for each answer before the next request goes out, so the order is fixed.
    // Each answer must exist, but only the last is compared.
    for (const QByteArray &request : requests) {
        last = rig.exchange(commandFrame(request));
        QVERIFY(!last.isEmpty());
    }
    // Compared as spaced hex so that a failure prints readable bytes; the report ID is not part of
    // the body and is checked separately.
    QCOMPARE(last.toHex(' '), answer.toHex(' '));
    QCOMPARE(rig.idAt(rig.reports->size() - 1), quint8(240));

    // The mouse must have recorded each request once, in order, by its command byte. This would
    // show a request that was sent twice or lost.
    QList<int> codes;
    for (const QByteArray &request : requests)
        codes << quint8(request.at(0));
    QCOMPARE(rig.mouse()->receivedCommands(), codes);
}

namespace {

// One macro: KeyA pressed, 50 ms, KeyA released; the frames of its write.
const QList<QByteArray> MACRO_FRAMES = {
    QByteArray::fromHex("f00d007c38000000 4400").leftJustified(64, 0),
    (QByteArray::fromHex("f00d00cc14380000") + QByteArray(8, 0) +
     QByteArray::fromHex("00008000 32004204 02008204"))
        .leftJustified(64, 0),
    QByteArray::fromHex("f010a52200000005").leftJustified(64, 0),
};

// What the two chunks of MACRO_FRAMES should leave at the start of bank 0. The first carries 0x38
// = 56 bytes for address 0, the second 0x14 = 20 bytes for address 56; the second starts with 8
// zeros, so its other 12 bytes land at 64 to 75, which makes 76 in all.
QByteArray macroArea()
{
    QByteArray area = QByteArray::fromHex("4400").leftJustified(64, 0);
    area += QByteArray::fromHex("00008000 32004204 02008204");
    return area;
}

} // namespace

void TestSimulatedMouse::takesMacroWrite()
{
    Rig rig;
    for (const QByteArray &frame : MACRO_FRAMES) {
        const QByteArray answer = rig.exchange(frame);
        // The frame still has its report ID and the answer does not, hence the shift by one. A
        // refusal would have 0xFF in byte 1 of the answer in place of the repeated byte.
        QCOMPARE(quint8(answer.at(0)), quint8(frame.at(1)));
        QCOMPARE(quint8(answer.at(1)), quint8(frame.at(2))); // not refused
    }
    // Three frames make one write: the count goes up for the whole sequence, not for each chunk.
    QCOMPARE(rig.mouse()->macroWritesCommitted(), 1);
    QCOMPARE(rig.mouse()->macroChunksRefused(), 0);
    QCOMPARE(rig.mouse()->macroBank(0).left(76).toHex(' '), macroArea().toHex(' '));
}

// `chunk` picks one of the three frames, with 2 being the closing command, and `byte` counts from
// the report ID. Rows that alter size or address also correct the checksum, as the chunk would
// otherwise be refused for its checksum and the intended rule would go untested.
void TestSimulatedMouse::refusesBadMacroChunk_data()
{
    QTest::addColumn<int>("chunk");
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("fixChecksum"); // so that only the changed field is wrong

    QTest::newRow("checksum of the first chunk") << 0 << 3 << 0x7D << false;
    QTest::newRow("payload changed under the checksum") << 1 << 20 << 0x99 << false;
    QTest::newRow("second chunk at the wrong address") << 1 << 5 << 0x70 << true;
    QTest::newRow("first chunk not at a bank start") << 0 << 5 << 0x08 << true;
    // 57 is one more than the 56 data bytes a 64-byte frame holds behind its 8-byte header.
    QTest::newRow("chunk longer than 56 bytes") << 1 << 4 << 57 << true;
    QTest::newRow("closing command malformed") << 2 << 7 << 4 << false;
}

void TestSimulatedMouse::refusesBadMacroChunk()
{
    QFETCH(int, chunk);
    QFETCH(int, byte);
    QFETCH(int, value);
    QFETCH(bool, fixChecksum);

    QList<QByteArray> frames = MACRO_FRAMES;
    // Taking a mutable element detaches this copy from MACRO_FRAMES, which must stay intact for
    // the good write at the end.
    QByteArray &bad = frames[chunk];
    const int oldValue = quint8(bad.at(byte));
    bad[byte] = char(value);
    // Moves the checksum by the same amount as the changed byte, modulo 256. For the wrong
    // address: 0xcc + 0x70 - 0x38 = 260, stored as 0x04.
    if (fixChecksum)
        bad[3] = char(quint8(bad.at(3)) + value - oldValue);

    Rig rig;
    const QByteArray before = rig.mouse()->macroMemory();
    QByteArray badAnswer;
    // The remaining frames are sent even after the refusal, so a well-formed closing command that
    // follows a bad chunk is shown not to commit the rest.
    for (int i = 0; i < frames.size(); ++i) {
        const QByteArray answer = rig.exchange(frames.at(i));
        if (i == chunk)
            badAnswer = answer;
    }
    QCOMPARE(quint8(badAnswer.at(1)), quint8(0xFF));
    QCOMPARE(rig.mouse()->macroWritesCommitted(), 0);
    // In the row with the malformed closing command both chunks are good, so unchanged memory
    // there means that chunks are held back until a valid closing command arrives.
    QCOMPARE(rig.mouse()->macroMemory(), before);

    // The next complete write goes through.
    for (const QByteArray &frame : MACRO_FRAMES)
        rig.exchange(frame);
    QCOMPARE(rig.mouse()->macroWritesCommitted(), 1);
    QCOMPARE(rig.mouse()->macroBank(0).left(76), macroArea());
}

void TestSimulatedMouse::receiverWithMouseOffAnswersNothing()
{
    SimOptions options;
    options.mouseOff = true;
    Rig rig(Mode::Both, options);
    // With both devices present the rig starts on the cable, so the first exchange below needs no
    // `open`; the receiver has to be opened explicitly.
    QCOMPARE(rig.handle->info().vendorId, SimulatedBackend::CABLE_VENDOR_ID);

    // The cable is the mouse itself: it answers.
    QCOMPARE(quint8(rig.exchange(commandFrame(QByteArray::fromHex("ed"))).at(0)), quint8(237));

    rig.open(rig.backend.receiver()->info());
    // Plain writes, since no answers are expected. The drain afterwards sends a marker through the
    // receiver, so an empty list means that nothing came before it, not merely that nothing came
    // yet.
    for (const char *command : {"ed", "5201001a", "04", "0800002c", "0e00002e"})
        QVERIFY(rig.write(commandFrame(QByteArray::fromHex(command))));
    rig.backend.receiver()->pushStatus(1, 3); // the mouse is off: nothing to push either
    QCOMPARE(rig.drainUntilMarker(rig.backend.receiver()), QList<QByteArray>{});
    // Silence is not loss: the receiver still records the commands, here in decimal (0xed is 237,
    // 0x52 is 82).
    QCOMPARE(rig.backend.receiver()->receivedCommands(), (QList<int>{237, 82, 4, 8, 14}));
}

void TestSimulatedMouse::dropsFirstAnswers()
{
    SimOptions options;
    options.dropAnswers = 2;
    Rig rig(Mode::Cable, options);
    // Four commands with two answers dropped: 0x52 and the first 4 stay silent, 237 and the second
    // 4 are answered. Repeating command 4 shows that answers are counted, not command codes
    // barred.
    for (const char *command : {"5201001a", "04", "ed", "04"})
        QVERIFY(rig.write(commandFrame(QByteArray::fromHex(command))));
    const auto bodies = rig.drainUntilMarker(rig.mouse());
    QCOMPARE(bodies.size(), 2);
    QCOMPARE(quint8(bodies.at(0).at(0)), quint8(237));
    QCOMPARE(quint8(bodies.at(1).at(0)), quint8(4));
}

void TestSimulatedMouse::answersLaterThanTheWrite()
{
    // Never inside the write; with a delay, a report pushed meanwhile overtakes the answer.
    Rig immediate;
    QVERIFY(immediate.write(commandFrame(QByteArray::fromHex("ed"))));
    // No event loop has run since the write, so a report here could only have been sent from
    // inside it. The wait below lets the answer arrive.
    QCOMPARE(immediate.reports->size(), 0);
    QVERIFY(immediate.reports->wait(2000));

    SimOptions options;
    options.answerDelayMs = 40;
    Rig rig(Mode::Cable, options);
    QVERIFY(rig.write(commandFrame(QByteArray::fromHex("ed"))));
    rig.mouse()->pushBattery(70, 0);
    QTRY_COMPARE(rig.reports->size(), 2);
    QCOMPARE(quint8(rig.bodyAt(0).at(0)), quint8(48));
    QCOMPARE(quint8(rig.bodyAt(1).at(0)), quint8(237));
    // Frames are kept in the order they crossed the link: 0 is the command, 1 the battery push, 2
    // the answer. The bound leaves 1 ms of tolerance under the 40 ms delay.
    const auto frames = rig.mouse()->frames();
    QVERIFY(frames.at(2).timeUs - frames.at(0).timeUs >= 39000);
}

void TestSimulatedMouse::pushesStatusBeforeAnswer()
{
    SimOptions options;
    options.pushBeforeAnswer = true;
    Rig rig(Mode::Receiver, options);
    // One settings read has to yield two reports, the status first. Its bytes 8 and 9, 02 04, are
    // the same numbers the factory settings hold at bytes 4 and 2.
    QVERIFY(rig.write(commandFrame(QByteArray::fromHex("0e00002e"))));
    const auto bodies = rig.drainUntilMarker(rig.mouse());
    QCOMPARE(bodies.size(), 2);
    // Active stage 1 and 1000 Hz from the settings memory, as value + 1.
    QCOMPARE(bodies.at(0), body(QByteArray::fromHex("fa00000000000000 0204")));
    QCOMPARE(quint8(bodies.at(1).at(0)), quint8(14));
}

void TestSimulatedMouse::pushesReports()
{
    Rig rig(Mode::Receiver);
    SimulatedMouse *mouse = rig.mouse();
    // Stage and rate are passed counting from 0 and sent plus one, so (2, 3) appears as 03 04. The
    // battery values go out as given: 80 is 0x50.
    mouse->pushStatus(2, 3);
    mouse->pushBattery(80, 1);
    mouse->pushConnectStatus(0);
    const auto bodies = rig.drainUntilMarker(mouse);
    QCOMPARE(bodies, (QList<QByteArray>{body(QByteArray::fromHex("fa00000000000000 0304")),
                                        body(QByteArray::fromHex("30000000000000 5001")),
                                        body(QByteArray::fromHex("ed000000000000 0000"))}));
    // `pushConnectStatus` changes the mouse's state as well as sending a report, so a later
    // command 237 has to answer with 0 where it normally has 1.
    QCOMPARE(mouse->connectStatus(), 0);
    QCOMPARE(quint8(rig.exchange(commandFrame(QByteArray::fromHex("ed"))).at(8)), quint8(0));
}

void TestSimulatedMouse::otherReportIdsGoToHandler()
{
    Rig rig;
    QList<QByteArray> taken;
    // The handler receives the bytes after the report ID. It sends its reply from inside the
    // write, and that reply still reaches the rig as a later report.
    rig.mouse()->setReportHandler(171, [&](const QByteArray &b) {
        taken << b;
        rig.mouse()->sendInputReport(171, QByteArray::fromHex("0102"));
    });
    QVERIFY(rig.write(QByteArray::fromHex("ab a1b2")));
    // Checked straight after the write without waiting, so the handler must have run within it.
    // Only the reply needs the event loop.
    QCOMPARE(taken, QList<QByteArray>{QByteArray::fromHex("a1b2")});
    QVERIFY(rig.reports->wait(2000));
    QCOMPARE(rig.idAt(0), quint8(171));
    QCOMPARE(rig.bodyAt(0), QByteArray::fromHex("0102"));
    // Report 171 must not be recorded as a command, even though its first byte could be taken for
    // a code.
    QVERIFY(rig.mouse()->receivedCommands().isEmpty());
}

void TestSimulatedMouse::recordsTrace()
{
    Rig rig;
    rig.exchange(commandFrame(QByteArray::fromHex("ed")));
    const QStringList lines = rig.mouse()->traceLines();
    QCOMPARE(lines.size(), 2);
    // Both patterns cover all 64 bytes of a report, including the ID: 9 spelled out plus 55 zeros
    // going out, 10 plus 54 coming in. The anchors make a missing or extra byte fail.
    const QString zeros = QString(" 00").repeated(55);
    const QRegularExpression out("^\\d+\\.\\d{3} out f0 ed 00 00 00 00 00 00 00" + zeros + "$");
    const QRegularExpression in("^\\d+\\.\\d{3} in f0 ed 00 00 00 00 00 00 01 01" +
                                QString(" 00").repeated(54) + "$");
    QVERIFY2(out.match(lines.at(0)).hasMatch(), qPrintable(lines.at(0)));
    QVERIFY2(in.match(lines.at(1)).hasMatch(), qPrintable(lines.at(1)));
    const auto frames = rig.mouse()->frames();
    QVERIFY(frames.at(1).timeUs >= frames.at(0).timeUs);
}

void TestSimulatedMouse::usbFrameTimeSerialisesReports()
{
    // Each report holds the link for 5 ms: a command, its answer and a push queued at the same
    // moment follow one another at least 5 ms apart, in order.
    SimOptions options;
    options.usbFrameMs = 5;
    Rig rig(Mode::Cable, options);
    QVERIFY(rig.write(commandFrame(QByteArray::fromHex("ed"))));
    // Pushed right after the write, before the event loop can deliver the answer, so answer and
    // push compete for the link.
    rig.mouse()->pushBattery(50, 0);
    const auto bodies = rig.drainUntilMarker(rig.mouse());
    QCOMPARE(bodies.size(), 2);
    const auto frames = rig.mouse()->frames();
    QCOMPARE(frames.size(), 4); // the command, its answer, the push and the marker
    // `frames` keeps reports with their ID at byte 0, so the command is at byte 1 here, unlike in
    // `bodies`.
    QCOMPARE(quint8(frames.at(1).report.at(1)), quint8(237));
    QCOMPARE(quint8(frames.at(2).report.at(1)), quint8(48));
    // Checks each neighbouring pair, the marker included, with 100 µs of tolerance under the 5 ms.
    // On failure the whole trace is printed, since one gap says little without the others.
    for (int i = 1; i < frames.size(); ++i)
        QVERIFY2(frames.at(i).timeUs - frames.at(i - 1).timeUs >= 4900,
                 qPrintable(rig.mouse()->traceLines().join('\n')));
}

// No GUI is needed, but the tests do need the core application this macro creates: answers and
// delays depend on its event loop.
QTEST_GUILESS_MAIN(TestSimulatedMouse)
#include "test_simulated_mouse.moc"
