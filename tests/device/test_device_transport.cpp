// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/device_link.h"
#include "device/device_transport.h"
#include "device/hid_connection.h"
#include "device/hid_discovery.h"
#include "tests/support/fake_hid_backend.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <qcoro/qcorotask.h>

using namespace std::chrono_literals;
using namespace zt;
using zt::test::FakeHidBackend;
using zt::test::FakeReply;

namespace {

// Sends commands through DeviceTransport to a scripted HID backend and checks the bytes written,
// the answers returned and their timing. Where a mouse is plugged in, the discovery listing has to
// come first, because it yields the address under which the link finds the connection and the
// command queue. Answers come either from a responder that runs on a write or from an explicit
// push(), and QCoro::waitFor runs the event loop until a task is done. One test goes below the
// transport and calls the connection's read() directly, with a clock it moves by hand.
QByteArray command(int code, QByteArray rest = {})
{
    // The report ID 0xF0 (240) leads and the code follows, so command(82, "\x01") is F0 52 01. The
    // code is therefore at index 1 here but at index 0 in an answer body, which carries no report
    // ID.
    return QByteArray(1, char(0xF0)) + char(code) + rest;
}

// An answer body: the code in byte 0, a marker in byte 1 to tell reports apart.
QByteArray body(int code, int marker = 0)
{
    // 63 bytes are a 64-byte frame without its report ID, which push() and FakeReply take as a
    // separate 240.
    QByteArray b(63, '\0');
    b[0] = char(code);
    b[1] = char(marker);
    return b;
}

/// One fake mouse, listed, behind a link with the given read time-out. The link's clock runs
/// as the steady clock does, `ahead` in front of it.
struct Rig
{
    // Declared before the link, which keeps a pointer to it: members are destroyed in reverse
    // order, so the backend outlives the link.
    FakeHidBackend backend;
    // Starts at zero and is shared with the clock's lambda, so a test that adds to it moves the
    // link's time even while a command waits. It must stand before `link`, whose initializer
    // copies the pointer.
    std::shared_ptr<std::chrono::nanoseconds> ahead = std::make_shared<std::chrono::nanoseconds>();
    DeviceLink link;
    HidDeviceInfo mouse;
    QString address;

    explicit Rig(std::chrono::milliseconds timeout = 2s)
        : link(&backend, timeout, nullptr, MonotonicClock([ahead = ahead] {
              return std::chrono::steady_clock::now() + *ahead;
          }))
    {
        // Plugging comes before the listing, or the listing would find nothing. The returned info
        // is kept for its id, which unplug() needs.
        mouse = backend.plug(FakeHidBackend::mouseInfo());
        // value(0) turns an empty listing into a default entry instead of reading out of range.
        address = QCoro::waitFor(link.discovery()->devices()).value(0).address;
    }
    // Gives a new transport on each call. They still share one queue, since that belongs to the
    // address in the link and not to the transport.
    DeviceTransport transport() { return DeviceTransport(&link, address); }
    HidConnection *hid() { return link.connection(address); }
};

} // namespace

class TestDeviceTransport : public QObject
{
    Q_OBJECT

private slots:
    void framePadding_data();
    void framePadding();
    void commandsRunStrictlyInQueueOrder();
    void noAnswerTimesOutAfter500ms();
    void deadDeviceGivesEmptyAnswersOneTimeoutApart();
    void answerSaysWhyItIsEmpty_data();
    void answerSaysWhyItIsEmpty();
    void reportThatIsNoAnswerKeepsTheWait_data();
    void reportThatIsNoAnswerKeepsTheWait();
    void lateAnswerIsNotTakenByNextCommand_data();
    void lateAnswerIsNotTakenByNextCommand();
    void readTakesOnlyReportsFromItsStart();
    void commandWhileOpeningIsWrittenAfterTheOpen();
    void permissionFailureNamesTheUdevRule();
    void unknownAddressGivesEmptyAnswers();
};

void TestDeviceTransport::framePadding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("written");

    // The non-zero filler makes padding or cutting visible: a full frame has to arrive byte for
    // byte.
    QByteArray full(64, '\x5a');
    full[0] = char(0xF0);
    full[1] = char(15);
    // command(14) with three more bytes is 5 bytes long, so 59 zeros bring it to 64.
    QTest::newRow("short, padded with zeros")
        << command(14, QByteArray::fromHex("00002e"))
        << command(14, QByteArray::fromHex("00002e")) + QByteArray(59, '\0');
    QTest::newRow("exactly 64, unchanged") << full << full;
    // 65 bytes. An empty `written` tells the test to expect no write at all.
    QTest::newRow("longer than a frame, not sent") << full + 'x' << QByteArray();
}

void TestDeviceTransport::framePadding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, written);
    Rig rig;
    rig.backend.setResponder(FakeHidBackend::echoResponder());

    const QByteArray answer = QCoro::waitFor(rig.transport().sendDeviceData(bytes));
    // A frame that is too long ends in an empty answer and leaves no trace at the backend; it is
    // neither cut nor split.
    if (written.isEmpty()) {
        QVERIFY(answer.isEmpty());
        QVERIFY(rig.backend.writes().isEmpty());
        return;
    }
    QCOMPARE(rig.backend.writes().size(), 1);
    QCOMPARE(rig.backend.writes()[0].report, written);
    // The echo sends the written frame back without its report ID, so 64 bytes written give 63
    // bytes of answer.
    QCOMPARE(answer, written.mid(1));
}

// No responder is set, so each command stays unanswered until the test pushes its report. That
// lets the test look at the queue between the steps.
void TestDeviceTransport::commandsRunStrictlyInQueueOrder()
{
    Rig rig;
    DeviceTransport transport = rig.transport();
    DeviceTransport sameAddress = rig.transport();
    // The three tasks are kept, not awaited, so all are pending together. The order of these lines
    // is the order expected at the backend.
    auto first = transport.sendDeviceData(command(237));
    auto second = sameAddress.sendDeviceData(command(82, "\x01"));
    auto third = transport.sendDeviceData(command(14));

    QTRY_COMPARE(rig.backend.commands(), (QList<int>{237}));
    // Both transports put their commands into the address's one queue.
    const auto queue = rig.link.commandQueueWrapper(rig.address);
    QVERIFY(queue->isFlushing);
    // The command being processed has already left the queue: three were sent, 237 is in flight,
    // and 82 and 14 remain.
    QCOMPARE(queue->commandQueue.size(), size_t(2));

    rig.backend.push(240, body(237, 1));
    QTRY_VERIFY(first.isReady());
    QCOMPARE(QCoro::waitFor(first), body(237, 1));
    // The write of 82 shows that the first answer released the queue. The second task is still not
    // ready, because its own answer has not come.
    QTRY_COMPARE(rig.backend.commands(), (QList<int>{237, 82}));
    QVERIFY(!second.isReady());

    rig.backend.push(240, body(82, 2));
    QTRY_COMPARE(rig.backend.commands(), (QList<int>{237, 82, 14}));
    rig.backend.push(240, body(14, 3));
    QTRY_VERIFY(third.isReady());
    QCOMPARE(QCoro::waitFor(second), body(82, 2));
    QCOMPARE(QCoro::waitFor(third), body(14, 3));
    QVERIFY(!queue->isFlushing);
    QVERIFY(queue->commandQueue.empty());
}

// Builds the link without a time-out argument to check the default; Rig would pass 2 s of its own.
void TestDeviceTransport::noAnswerTimesOutAfter500ms()
{
    FakeHidBackend backend;
    backend.plug(FakeHidBackend::mouseInfo());
    DeviceLink link(&backend);
    QCOMPARE(link.readTimeout(), 500ms);
    const QString address = QCoro::waitFor(link.discovery()->devices()).value(0).address;
    DeviceTransport transport(&link, address);
    // Opening beforehand keeps the time it takes out of the measurement below.
    QVERIFY(QCoro::waitFor(link.connection(address)->open()));

    QElapsedTimer clock;
    clock.start();
    const QByteArray answer = QCoro::waitFor(transport.sendDeviceData(command(237)));
    QVERIFY(answer.isEmpty());
    // Qt's coarse timers may fire up to 5 % early.
    QVERIFY2(clock.elapsed() >= 475, qPrintable(QString::number(clock.elapsed())));
    // One entry only: a command that timed out is not written again.
    QCOMPARE(backend.commands(), (QList<int>{237}));
}

// Commands to a device that is gone still take their turns, each using up its own time-out. With
// 60 ms they end at about 60, 120 and 180 ms, not all at once.
void TestDeviceTransport::deadDeviceGivesEmptyAnswersOneTimeoutApart()
{
    Rig rig(60ms);
    QVERIFY(QCoro::waitFor(rig.hid()->open()));
    // With an echo in place a command that reached the backend would be answered, so empty answers
    // also speak for nothing having been sent.
    rig.backend.setResponder(FakeHidBackend::echoResponder());
    rig.backend.unplug(rig.mouse.id);

    QElapsedTimer clock;
    clock.start();
    QList<qint64> doneAt;
    QList<QByteArray> answers;
    DeviceTransport transport = rig.transport();
    for (int code : {237, 82, 14}) {
        // All three are started in one go without waiting, so the gaps between their ends come
        // from the queue and not from this loop.
        QCoro::connect(transport.sendDeviceData(command(code)), this, [&](QByteArray answer) {
            doneAt.append(clock.elapsed());
            answers.append(answer);
        });
    }
    QTRY_COMPARE(doneAt.size(), 3);
    QCOMPARE(answers, QList<QByteArray>(3));
    // 57 ms is 60 ms less the 5 % by which a coarse timer may be early. The differences matter
    // most: commands running side by side would end almost together.
    QVERIFY(doneAt[0] >= 57);
    QVERIFY(doneAt[1] - doneAt[0] >= 57);
    QVERIFY(doneAt[2] - doneAt[1] >= 57);
    QVERIFY(rig.backend.writes().isEmpty());
}

void TestDeviceTransport::answerSaysWhyItIsEmpty_data()
{
    QTest::addColumn<QString>("device"); // "answers", "silent", "unplugged", "refused"
    QTest::addColumn<bool>("unplugWhileWaiting");
    QTest::addColumn<CommandAnswer::Outcome>("outcome");

    using O = CommandAnswer::Outcome;
    // An empty body alone cannot tell these cases apart. Silence from a present device is
    // TimedOut, while an unplugged device and a refused open both count as DeviceGone.
    QTest::newRow("answered") << "answers" << false << O::Answered;
    QTest::newRow("no answer in time") << "silent" << false << O::TimedOut;
    QTest::newRow("unplugged before the command") << "unplugged" << false << O::DeviceGone;
    QTest::newRow("unplugged while it waits") << "silent" << true << O::DeviceGone;
    QTest::newRow("open refused") << "refused" << false << O::DeviceGone;
}

void TestDeviceTransport::answerSaysWhyItIsEmpty()
{
    QFETCH(QString, device);
    QFETCH(bool, unplugWhileWaiting);
    QFETCH(CommandAnswer::Outcome, outcome);
    // While it waits, a time-out far beyond any test run: a wait that the unplugging did not
    // end would show. A device gone before the command is still given its time-out.
    const std::chrono::milliseconds timeout = unplugWhileWaiting                   ? 1h
                                              : device == QLatin1String("answers") ? 2s
                                                                                   : 50ms;
    FakeHidBackend backend;
    if (device == QLatin1String("refused"))
        backend.setOpenError(HidOpenError::PermissionDenied);
    const HidDeviceInfo mouse = backend.plug(FakeHidBackend::mouseInfo());
    DeviceLink link(&backend, timeout);
    const QString address = QCoro::waitFor(link.discovery()->devices()).value(0).address;
    DeviceTransport transport(&link, address);
    // The result is ignored on purpose, since the "refused" row fails here. For the other rows it
    // makes sure that the device goes away from an open connection.
    QCoro::waitFor(transport.getHID()->open());
    if (device == QLatin1String("answers"))
        backend.setResponder(FakeHidBackend::echoResponder());
    if (device == QLatin1String("unplugged"))
        backend.unplug(mouse.id);
    if (unplugWhileWaiting) {
        backend.setResponder([&](const QByteArray &) {
            // The zero timer puts the unplugging off until the event loop runs again, after this
            // responder has returned. The device thus vanishes during the wait for the answer and
            // not in the middle of the write.
            QTimer::singleShot(0, &backend, [&] { backend.unplug(mouse.id); });
            return QList<FakeReply>{};
        });
    }

    const CommandAnswer answer = QCoro::waitFor(transport.sendCommand(command(15)));
    QCOMPARE(answer.outcome, outcome);
    // A body is present for Answered and for no other outcome.
    QCOMPARE(answer.body.isEmpty(), outcome != CommandAnswer::Outcome::Answered);
}

void TestDeviceTransport::reportThatIsNoAnswerKeepsTheWait_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("other");

    // Three codes, each ahead of two different commands, make six rows. The rows after the loop
    // use codes that other commands would accept as their answer.
    for (int pushed : {250, 48, 19}) {
        QTest::addRow("status %d before settings", pushed) << 14 << pushed;
        QTest::addRow("report %d before device text", pushed) << 82 << pushed;
    }
    QTest::newRow("unasked status report before settings") << 14 << 237;
    QTest::newRow("unasked version report before a settings write") << 15 << 4;
    QTest::newRow("another command's code before the version") << 4 << 14;
    QTest::newRow("another command's code before the button table") << 8 << 82;
}

void TestDeviceTransport::reportThatIsNoAnswerKeepsTheWait()
{
    QFETCH(int, code);
    QFETCH(int, other);
    Rig rig;
    // The foreign report carries marker 7 and comes first, the real answer carries marker 8. A
    // command that took whatever arrived next would return marker 7.
    rig.backend.setResponder([&](const QByteArray &report) {
        return QList<FakeReply>{{0, 240, body(other, 7)}, {1, 240, body(quint8(report[1]), 8)}};
    });
    QList<QByteArray> seenByListeners;
    // Registered before the command is sent, so that it misses neither report. Listeners get both,
    // including the one the command passes over.
    rig.hid()->addListeners([&](const QByteArray &b) { seenByListeners.append(b); });

    const QByteArray answer = QCoro::waitFor(rig.transport().sendDeviceData(command(code)));
    QCOMPARE(answer, body(code, 8));
    QCOMPARE(seenByListeners, (QList<QByteArray>{body(other, 7), body(code, 8)}));
}

void TestDeviceTransport::lateAnswerIsNotTakenByNextCommand_data()
{
    QTest::addColumn<int>("timedOut");
    QTest::addColumn<int>("next");
    QTest::addColumn<int>("nextAnswerCode");
    QTest::addColumn<bool>("pastTheWindow");

    // Traced: 8 gets no reply within 50 ms and gives up, then 14 is written. Now the report for 8
    // arrives with marker 1, followed by the one for 14 with marker 2, and 14 has to return marker
    // 2.
    QTest::newRow("button table late, settings next") << 8 << 14 << 14 << false;
    QTest::newRow("settings late, button write next") << 14 << 9 << 9 << false;
    QTest::newRow("device text late, settings write next") << 82 << 15 << 15 << false;
    QTest::newRow("status late, device text next") << 237 << 82 << 82 << false;
    // An answer without the command's code is still taken by a command that does not echo it.
    QTest::newRow("settings late, next answer without its code") << 14 << 15 << 0 << false;
    // Later than one time-out after its command gave up it is no late answer any more, but it
    // carries another command's code (another program's answer): the command waits for its own.
    QTest::newRow("settings later than its window, settings write next") << 14 << 15 << 15 << true;
}

void TestDeviceTransport::lateAnswerIsNotTakenByNextCommand()
{
    QFETCH(int, timedOut);
    QFETCH(int, next);
    QFETCH(int, nextAnswerCode);
    QFETCH(bool, pastTheWindow);
    Rig rig(50ms);
    // The first command gets no answer in time; its answer comes while the next one waits.
    rig.backend.setResponder([&](const QByteArray &report) {
        // The cast is needed because char may be signed: 237 would read as -19 and never equal
        // `timedOut`.
        if (quint8(report[1]) == timedOut)
            return QList<FakeReply>{};
        // Moves the clock on by one full time-out after the second command was written and before
        // its replies arrive, so the window for late answers has closed by then.
        if (pastTheWindow)
            *rig.ahead += 50ms;
        return QList<FakeReply>{{0, 240, body(timedOut, 1)}, {1, 240, body(nextAnswerCode, 2)}};
    });
    DeviceTransport transport = rig.transport();
    // Both are queued up front, so the second is written as soon as the first gives up and the
    // late report falls into its wait.
    auto late = transport.sendDeviceData(command(timedOut));
    auto following = transport.sendDeviceData(command(next));

    QCOMPARE(QCoro::waitFor(late), QByteArray());
    QCOMPARE(QCoro::waitFor(following), body(nextAnswerCode, 2));
}

void TestDeviceTransport::readTakesOnlyReportsFromItsStart()
{
    // Time moves only when the test says so.
    auto now = std::make_shared<MonotonicClock::time_point>();
    FakeHidBackend backend;
    backend.plug(FakeHidBackend::mouseInfo());
    DeviceLink link(&backend, 2s, nullptr, MonotonicClock([now] { return *now; }));
    const QString address = QCoro::waitFor(link.discovery()->devices()).value(0).address;
    HidConnection *hid = link.connection(address);
    QVERIFY(QCoro::waitFor(hid->open()));
    *now += 100ms;
    // Nobody is reading yet, so the connection keeps the report, stamped with the clock's present
    // 100 ms.
    backend.push(240, body(250));

    // A read that starts later than the report arrived never sees it, and drops it.
    bool called = false;
    // The start is one nanosecond after the report's arrival, the closest miss possible. A
    // non-zero id means that the read is waiting.
    const quint64 id = hid->read([&](const QByteArray &) { called = true; }, {}, *now + 1ns);
    QVERIFY(id != 0);
    QVERIFY(!called);
    // Without this the waiting read would take the next pushed report, and the reads below would
    // find nothing.
    hid->cancelRead(id);

    // One that counts from before the report takes it at once (an answer that overtook the
    // completion of its write), and so does one from the very moment it came; the dropped
    // report does not come first.
    backend.push(240, body(14, 5));
    QByteArray got;
    // Zero means that the callback ran before read() returned, so nothing is left to cancel and
    // `got` can be checked at once.
    QCOMPARE(hid->read([&](const QByteArray &b) { got = b; }, {}, *now - 1s), quint64(0));
    QCOMPARE(got, body(14, 5));
    backend.push(240, body(14, 6));
    // The limit is inclusive: a start equal to the arrival time still takes the report.
    QCOMPARE(hid->read([&](const QByteArray &b) { got = b; }, {}, *now), quint64(0));
    QCOMPARE(got, body(14, 6));
}

// The send itself starts the open, which the backend delays, and the frame has to wait for it. An
// answer in full shows that the command was neither lost nor written too early.
void TestDeviceTransport::commandWhileOpeningIsWrittenAfterTheOpen()
{
    FakeHidBackend backend;
    backend.setOpenDelay(30);
    backend.setResponder(FakeHidBackend::echoResponder());
    backend.plug(FakeHidBackend::mouseInfo());
    DeviceLink link(&backend, 2s);
    const QString address = QCoro::waitFor(link.discovery()->devices()).value(0).address;

    DeviceTransport transport(&link, address);
    QVERIFY(!transport.getHID()->isOpen());
    const QByteArray answer = QCoro::waitFor(transport.sendDeviceData(command(237)));
    // The answer is the code byte and 62 zeros of padding, 63 bytes in all.
    QCOMPARE(answer, command(237).mid(1) + QByteArray(62, '\0'));
    QVERIFY(transport.getHID()->isOpen());

    DeviceTransport again(&link, address);
    // The connection belongs to the address, so a second transport gets the same object and finds
    // it open. That is why two commands leave the open count at 1.
    QCOMPARE(again.getHID(), transport.getHID());
    QCOMPARE(QCoro::waitFor(again.sendDeviceData(command(82))).left(1), QByteArray(1, char(82)));
    QCOMPARE(backend.openCount(), 1);
    QCOMPARE(again.getVendorIdId(), 0xA8A4);
    QCOMPARE(again.getProductId(), 0x2255);
}

void TestDeviceTransport::permissionFailureNamesTheUdevRule()
{
    FakeHidBackend backend;
    backend.setOpenError(HidOpenError::PermissionDenied);
    backend.plug(FakeHidBackend::mouseInfo());
    // A short time-out, because the command waits for it even though the open is refused.
    DeviceLink link(&backend, 30ms);
    const QString address = QCoro::waitFor(link.discovery()->devices()).value(0).address;
    DeviceTransport transport(&link, address);

    QVERIFY(QCoro::waitFor(transport.sendDeviceData(command(237))).isEmpty());
    QVERIFY(!transport.getHID()->isOpen());
    // Only the path of the rules file is fixed here; the wording around it may change.
    QVERIFY(transport.getHID()->openError().contains(QLatin1String("packaging/70-zt460rx.rules")));
    QVERIFY(backend.writes().isEmpty());
}

// No device is plugged in, so the address matches nothing. getHID() still returns an object that
// can be used, with a null device(), and the IDs read -1, so callers can tell without a null check
// on the connection.
void TestDeviceTransport::unknownAddressGivesEmptyAnswers()
{
    FakeHidBackend backend;
    DeviceLink link(&backend, 20ms);
    DeviceTransport transport(&link, QStringLiteral("no-such-address"));
    QCOMPARE(transport.getVendorIdId(), -1);
    QCOMPARE(transport.getProductId(), -1);
    QCOMPARE(transport.getHID()->device(), nullptr);
    QVERIFY(QCoro::waitFor(transport.sendDeviceData(command(237))).isEmpty());
}

// Runs with a QCoreApplication, which supplies the event loop for the timers and tasks and needs
// no display.
QTEST_GUILESS_MAIN(TestDeviceTransport)
#include "test_device_transport.moc"
