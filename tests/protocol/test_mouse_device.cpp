// SPDX-License-Identifier: GPL-3.0-or-later
#include "buttons/button_table.h"
#include "device/device_link.h"
#include "device/hid_connection.h"
#include "device/hid_discovery.h"
#include "protocol/mouse_device.h"
#include "sim/simulated_backend.h"

#include <QTest>
#include <memory>
#include <qcoro/qcorotask.h>

using namespace zt;
using namespace std::chrono_literals;

namespace {

// The simulated mouse behind a device link, with short time-outs so that a mouse that does not
// answer costs little.
struct Rig
{
    explicit Rig(SimulatedBackend::Mode mode = SimulatedBackend::Mode::Cable,
                 SimOptions options = {}, std::chrono::milliseconds readTimeout = 150ms)
        : backend(mode, options), link(&backend, readTimeout)
    {
    }

    // A rig has either a cable mouse or a receiver mouse, so the tests need not know which mode
    // they run in.
    SimulatedMouse *mouse() const { return backend.cable() ? backend.cable() : backend.receiver(); }

    // Looks up the simulated mouse by vendor ID and wraps it in a new MouseDevice on the shared
    // link. It returns null when no entry matches, so callers check the result first. The version
    // timeout limits how long a version query waits for its report, apart from the link's read
    // timeout.
    std::unique_ptr<MouseDevice> open(std::chrono::milliseconds versionTimeout = 300ms)
    {
        // The discovery is a coroutine. waitFor runs the event loop until it has finished, so the
        // test can stay sequential.
        const auto entries = QCoro::waitFor(link.discovery()->devices(true));
        for (const DeviceEntry &entry : entries) {
            if (entry.vendorId == mouse()->info().vendorId)
                return std::make_unique<MouseDevice>(DeviceTransport(&link, entry.address),
                                                     versionTimeout);
        }
        return nullptr;
    }

    // Must stay above link: members are built in this order, link receives the backend's address,
    // and destruction in reverse order removes link first.
    SimulatedBackend backend;
    DeviceLink link;
};

SimOptions options(const QStringList &keys)
{
    QString error;
    const auto parsed = SimOptions::parse(keys, &error);
    // A misspelt option ends the whole run here. Otherwise the test would go on with a mouse that
    // behaves normally.
    if (!parsed)
        qFatal("bad simulator options: %s", qPrintable(error));
    return *parsed;
}

// What the simulated mouse holds when new: the product defaults, with the move flag read as 0.
DeviceSettings factoryAsRead()
{
    // The product defaults leave move_light_flag unset, but a record read from the mouse has a
    // value for it, so a plain comparison with the defaults would fail.
    DeviceSettings s = DeviceSettings::productDefaults();
    s.move_light_flag = 0;
    return s;
}

} // namespace

// Runs MouseDevice against a simulated mouse through the real link and transport. Each test that
// needs a device builds its own Rig, so the list of received commands starts empty and can be
// compared as a whole, which also exposes extra or repeated sends. Queries and writes are
// coroutines run to their end with waitFor; pushed reports arrive through the event loop and are
// awaited with QTRY macros.
class TestMouseDevice : public QObject
{
    Q_OBJECT
private slots:
    void readsWholeDevice_data();
    void readsWholeDevice();
    void writtenSettingsReadBack();
    void recordWriteResults_data();
    void recordWriteResults();
    void macroWriteResults_data();
    void macroWriteResults();
    void answerToAWrite_data();
    void answerToAWrite();
    void versionReportAfterTheAnswer();
    void versionReportsWhileTheWaitEnds();
    void pushedReportsReachTheirSignals();
    void connectStatusAnswerAlsoReachesListener();
    void newDeviceTakesOverReports();
    void destroyedDeviceIsNotCalled();
    void loadsProductDefaults();
};

void TestMouseDevice::readsWholeDevice_data()
{
    QTest::addColumn<SimulatedBackend::Mode>("mode");
    QTest::addColumn<QStringList>("simOptions");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("version");  // empty: no version
    QTest::addColumn<QString>("settings"); // "factory", "built-in" or "none"

    // The mouse's text comes back with its zero padding kept: 18 visible characters and six null
    // characters, which count in the comparison.
    const QString text = QStringLiteral("ZT460RX 2506181030") + QString(6, QChar(0));
    using M = SimulatedBackend::Mode;
    QTest::newRow("cable") << M::Cable << QStringList{} << 1 << text << "3.1.9"
                           << "factory";
    QTest::newRow("receiver") << M::Receiver << QStringList{"version=2.0.0"} << 1 << text << "2.0.0"
                              << "factory";
    // A status report arrives ahead of the answer. The expected values equal those of the plain
    // cable row, so the report must not be taken for the answer.
    QTest::newRow("push before answer")
        << M::Cable << QStringList{"push-before-answer"} << 1 << text << "3.1.9"
        << "factory";
    // A blank record in the mouse must come back as the built-in defaults, not as a set of blank
    // values.
    QTest::newRow("blank settings")
        << M::Cable << QStringList{"blank-settings"} << 1 << text << "3.1.9"
        << "built-in";
    // With the mouse off the status is 0 and the text, version and settings stay empty, yet the
    // test still expects all four commands to have been sent.
    QTest::newRow("mouse off") << M::Receiver << QStringList{"mouse-off"} << 0 << QString() << ""
                               << "none";
}

void TestMouseDevice::readsWholeDevice()
{
    QFETCH(SimulatedBackend::Mode, mode);
    QFETCH(QStringList, simOptions);
    QFETCH(int, status);
    QFETCH(QString, text);
    QFETCH(QString, version);
    QFETCH(QString, settings);

    Rig rig(mode, options(simOptions));
    auto device = rig.open();
    QVERIFY(device);
    // This is answered without a command: the list checked at the end starts with 237, the status
    // query.
    QCOMPARE(device->getConnectMode(), mode == SimulatedBackend::Mode::Cable
                                           ? QStringLiteral("有线连接")
                                           : QStringLiteral("2.4G连接"));

    QCOMPARE(QCoro::waitFor(device->getConnectStatus()), status);
    QCOMPARE(QCoro::waitFor(device->getMouseInfo()), text);
    const auto gotVersion = QCoro::waitFor(device->getVersionInfo());
    // An absent version becomes an empty string, which is how the table writes it.
    QCOMPARE(gotVersion.value_or(QString()), version);
    const auto gotSettings = QCoro::waitFor(device->getMouseConfigInfo());
    if (settings == QLatin1String("none")) {
        QVERIFY(!gotSettings);
    } else {
        QVERIFY(gotSettings);
        QCOMPARE(*gotSettings, settings == QLatin1String("factory")
                                   ? factoryAsRead()
                                   : DeviceSettings::builtInDefaults());
    }
    // One code per query, in call order: status, text, version, settings. Opening the device sends
    // nothing, and a read that gets no answer is not repeated.
    QCOMPARE(rig.mouse()->receivedCommands(), (QList<int>{237, 82, 4, 14}));
}

void TestMouseDevice::writtenSettingsReadBack()
{
    Rig rig;
    auto device = rig.open();
    QVERIFY(device);
    // This set has every member filled. An unset member would come back from the mouse with a
    // value and break the comparison at the end.
    DeviceSettings s = DeviceSettings::builtInDefaults();
    s.dpi_index = 4;
    s.dpi_count = 5;
    s.dpi_flag = 5;
    s.dpi3_value = 12000;
    s.scroll_flag = 1;
    QCoro::waitFor(device->setMouseConfigData(s));
    // The record sits in the frame from byte 8 and is 47 bytes long. Comparing the mouse's memory
    // first means that matching mistakes in writing and reading cannot cancel each other out.
    QCOMPARE(rig.mouse()->settingsMemory(), mouse_protocol::settingsFrame(s).mid(8, 47));
    QCOMPARE(QCoro::waitFor(device->getMouseConfigInfo()), std::optional<DeviceSettings>(s));
}

using Status = WriteResult::Status;

void TestMouseDevice::recordWriteResults_data()
{
    QTest::addColumn<QString>("write"); // "settings", "keys" or "reset"
    QTest::addColumn<QStringList>("simOptions");
    QTest::addColumn<bool>("unplugFirst");
    QTest::addColumn<Status>("status");
    QTest::addColumn<int>("attempts");

    struct Case
    {
        const char *name;
        QStringList options;
        bool unplugFirst;
        Status status;
        int attempts;
    };
    // Only a missing answer leads to a second and last send. A short answer, a wrong code or a
    // lost device ends the write at once, so attempts is 2 only where drop-answers appears.
    const Case cases[] = {
        {"answered", {}, false, Status::Answered, 1},
        {"status pushed before the answer", {"push-before-answer"}, false, Status::Answered, 1},
        {"answer lost once, sent again", {"drop-answers=1"}, false, Status::Answered, 2},
        {"no answer to either attempt", {"drop-answers=2"}, false, Status::NoAnswer, 2},
        {"short answer", {"garble-after-frames=1", "garble=short"}, false, Status::ShortAnswer, 1},
        {"another command's answer",
         {"garble-after-frames=1", "garble=echo"},
         false,
         Status::WrongEcho,
         1},
        {"unplugged while it waits", {"unplug-after-frames=1"}, false, Status::DeviceGone, 1},
        {"unplugged while the repeat waits",
         {"drop-answers=1", "unplug-after-frames=2"},
         false,
         Status::DeviceGone,
         2},
        {"unplugged before", {}, true, Status::DeviceGone, 1},
    };
    // All three record writes must follow the same rules, so every case runs for each of them: 3 *
    // 9 = 27 rows.
    for (const char *write : {"settings", "keys", "reset"}) {
        for (const Case &c : cases)
            QTest::addRow("%s: %s", write, c.name) << QString::fromLatin1(write) << c.options
                                                   << c.unplugFirst << c.status << c.attempts;
    }
}

void TestMouseDevice::recordWriteResults()
{
    QFETCH(QString, write);
    QFETCH(QStringList, simOptions);
    QFETCH(bool, unplugFirst);
    QFETCH(Status, status);
    QFETCH(int, attempts);
    Rig rig(SimulatedBackend::Mode::Cable, options(simOptions));
    auto device = rig.open();
    QVERIFY(device);
    // Opens the connection before the write, so that the row that unplugs first has an open
    // connection to lose.
    QVERIFY(QCoro::waitFor(device->api().getHID()->open()));
    if (unplugFirst) {
        rig.backend.unplug(rig.mouse());
        // The link notices the unplugging only while events run. Waiting for it makes sure the
        // write meets a device that is already gone. The connection may have been dropped
        // altogether, hence the null check.
        QTRY_VERIFY(!device->api().getHID() || !device->api().getHID()->isOpen());
    }

    const ButtonTable table = ButtonSlots::factoryRecords();
    // The table is declared before the task and so outlives it, whatever the coroutine keeps of
    // it.
    auto task = write == QLatin1String("settings")
                    ? device->setMouseConfigData(DeviceSettings::builtInDefaults())
                : write == QLatin1String("keys") ? device->setMouseKeys(table)
                                                 : device->resetAllMouseKeys();
    const WriteResult result = QCoro::waitFor(std::move(task));
    // Writing the keys and resetting them share command 9; the settings write uses 15.
    const int code = write == QLatin1String("settings") ? 15 : 9;
    QCOMPARE(result.status, status);
    QCOMPARE(result.command, code);
    QCOMPARE(result.attempts, attempts);
    QCOMPARE(result.ok(), status == Status::Answered);
    // A write to a device already gone still reports one attempt, but no frame reaches the mouse.
    const int sent = unplugFirst ? 0 : attempts;
    QCOMPARE(rig.mouse()->receivedCommands(), QList<int>(sent, code));
}

void TestMouseDevice::macroWriteResults_data()
{
    QTest::addColumn<QStringList>("simOptions");
    QTest::addColumn<QList<Status>>("chunks");
    QTest::addColumn<Status>("closing");
    QTest::addColumn<int>("closingAttempts");

    const Status ok = Status::Answered;
    // The area used needs two chunks, so a full write is three frames: two with command 13 and the
    // closing one with 16.
    QTest::newRow("answered") << QStringList{} << QList<Status>{ok, ok} << ok << 1;
    // Neither a chunk nor the closing frame is sent again, and a failed chunk ends the write.
    QTest::newRow("first chunk unanswered")
        << QStringList{"drop-answers=1"} << QList<Status>{Status::NoAnswer} << Status::NoAnswer
        << 0;
    // The second frame is the second chunk. Its failure is the last entry in the list, and the
    // closing frame keeps NoAnswer with 0 attempts, which tells "not sent" from "sent without an
    // answer".
    QTest::newRow("second chunk answered short")
        << QStringList{"garble-after-frames=2", "garble=short"}
        << QList<Status>{ok, Status::ShortAnswer} << Status::NoAnswer << 0;
    QTest::newRow("closing frame answered as another command")
        << QStringList{"garble-after-frames=3", "garble=echo"} << QList<Status>{ok, ok}
        << Status::WrongEcho << 1;
    QTest::newRow("closing frame answered short")
        << QStringList{"garble-after-frames=3", "garble=short"} << QList<Status>{ok, ok}
        << Status::ShortAnswer << 1;
    // The lost device shows only in the chunk's status. The closing status stays NoAnswer because
    // that frame was not tried.
    QTest::newRow("unplugged during the second chunk")
        << QStringList{"unplug-after-frames=2"} << QList<Status>{ok, Status::DeviceGone}
        << Status::NoAnswer << 0;
}

void TestMouseDevice::macroWriteResults()
{
    QFETCH(QStringList, simOptions);
    QFETCH(QList<Status>, chunks);
    QFETCH(Status, closing);
    QFETCH(int, closingAttempts);
    Rig rig(SimulatedBackend::Mode::Cable, options(simOptions));
    auto device = rig.open();
    QVERIFY(device);

    // Two chunks: one full, one of four bytes.
    const QByteArray area(60, char(0x21));
    // The second argument is the bank, the same one read back at the end.
    const MacroWriteResult result = QCoro::waitFor(device->setMacro(area, 1));
    QList<Status> got;
    for (const WriteResult &chunk : result.chunks) {
        got << chunk.status;
        QCOMPARE(chunk.command, 13);
        QCOMPARE(chunk.attempts, 1);
    }
    QCOMPARE(got, chunks);
    QCOMPARE(result.closing.status, closing);
    QCOMPARE(result.closing.attempts, closingAttempts);
    // In these rows the closing frame is answered only when both chunks were, so its status alone
    // decides the expected overall result.
    const bool allOk = closing == Status::Answered;
    QCOMPARE(result.ok(), allOk);
    // One 13 for each chunk tried, and 16 only if the closing frame went out. A repeated chunk
    // would make the list longer.
    QList<int> sent(chunks.size(), 13);
    if (closingAttempts > 0)
        sent << 16;
    QCOMPARE(rig.mouse()->receivedCommands(), sent);
    // Reads one byte beyond the 60 written. It must be 0, so the short second chunk has not
    // carried macro data past its end.
    if (allOk)
        QCOMPARE(rig.mouse()->macroBank(1).left(61), area + char(0));
}

void TestMouseDevice::answerToAWrite_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<Status>("status");

    // Builds an answer of the given length with only the code in byte 0. A complete one has 63
    // bytes.
    auto report = [](int code, int size = 63) {
        QByteArray b(size, '\0');
        b[0] = char(code);
        return b;
    };
    QTest::newRow("its own code") << report(15) << Status::Answered;
    // The mouse need not repeat a write's code; only another command's code is wrong.
    QTest::newRow("no command's code") << report(0) << Status::Answered;
    // 14 is a code that another command uses, so this answer belongs to that command and not to
    // the write.
    QTest::newRow("the settings read's code") << report(14) << Status::WrongEcho;
    QTest::newRow("one byte short of a report") << report(15, 62) << Status::ShortAnswer;
    // The length is judged before the code: this answer fails both checks and must be reported as
    // short.
    QTest::newRow("short, with another code") << report(14, 7) << Status::ShortAnswer;
}

void TestMouseDevice::answerToAWrite()
{
    QFETCH(QByteArray, body);
    QFETCH(Status, status);
    // Judges the answer directly, without a rig, so lengths and codes the simulator does not
    // produce can be tried too.
    QCOMPARE(WriteResult::statusOf(15, CommandAnswer{body, CommandAnswer::Outcome::Answered}),
             status);
}

void TestMouseDevice::versionReportAfterTheAnswer()
{
    // The mouse answers later than the command waits; the version report still completes the
    // query through its listener.
    Rig rig(SimulatedBackend::Mode::Cable, options({"answer-delay-ms=250"}), 100ms);
    // The times must keep this order: the command gives up after 100 ms, the answer comes after
    // 250 ms, and the query goes on waiting for a report for up to 1000 ms.
    auto device = rig.open(1000ms);
    QVERIFY(device);
    QCOMPARE(QCoro::waitFor(device->getVersionInfo()), std::optional<QString>("3.1.9"));
}

void TestMouseDevice::versionReportsWhileTheWaitEnds()
{
    // Two version reports in one go while the query waits for one (a report the fuzzer found,
    // delivered as the wait timed out): the first ends the wait, the second must not reach it.
    Rig rig(SimulatedBackend::Mode::Receiver, options({"mouse-off"}), 20ms);
    // The long version timeout keeps the query waiting until the reports below are handed over,
    // while the command itself gives up after 20 ms.
    auto device = rig.open(5000ms);
    QVERIFY(device);
    // The task is kept and not awaited yet, so the test can act while the query is still pending.
    QCoro::Task<std::optional<QString>> query = device->getVersionInfo();
    QTRY_VERIFY(rig.link.isIdle()); // command 4 went unanswered; the query waits for a report
    QByteArray report = QByteArray::fromHex("04000000000000ffff54b7620a8a36");
    // The 15 bytes given are filled with zeros up to a report of 30.
    report.append(QByteArray(30 - report.size(), '\0'));
    // Handed straight to the device, bypassing the simulator. No event loop runs between the two
    // calls, so the second report arrives before the test has collected the query's result.
    device->dispatchReport(report);
    device->dispatchReport(report);
    QCOMPARE(QCoro::waitFor(std::move(query)), std::optional<QString>("0.0.0"));
}

void TestMouseDevice::pushedReportsReachTheirSignals()
{
    Rig rig;
    auto device = rig.open();
    QVERIFY(device);
    QList<QPair<int, int>> status, battery;
    QList<int> mouseStatus;
    int matches = 0;
    // Serves as the context object of the first connection only, so deleting it ends that
    // subscription and leaves the others in place.
    auto *listener = new QObject;
    connect(device.get(), &MouseDevice::statusReported, listener,
            [&](int dpi, int rate) { status << qMakePair(dpi, rate); });
    connect(device.get(), &MouseDevice::batteryReported,
            [&](int level, int charge) { battery << qMakePair(level, charge); });
    connect(device.get(), &MouseDevice::mouseStatusReported,
            [&](int value) { mouseStatus << value; });
    connect(device.get(), &MouseDevice::matchReported, [&] { ++matches; });

    rig.mouse()->pushStatus(2, 3);
    rig.mouse()->pushBattery(80, 1);
    rig.mouse()->pushConnectStatus(1);
    // Reports arrive in order, so the match is pushed last. Once it has been counted, the three
    // before it have been delivered and can be compared without further waiting.
    rig.mouse()->pushMatch();
    QTRY_COMPARE(matches, 1);
    QCOMPARE(status, (QList<QPair<int, int>>{{2, 3}}));
    QCOMPARE(battery, (QList<QPair<int, int>>{{80, 1}}));
    QCOMPARE(mouseStatus, QList<int>{1});

    // A subscription ends with its owner.
    delete listener;
    // The same order proves the negative: when the second match is counted, this status report has
    // already passed, and the list must still hold one entry.
    rig.mouse()->pushStatus(1, 1);
    rig.mouse()->pushMatch();
    QTRY_COMPARE(matches, 2);
    QCOMPARE(status.size(), 1);
}

void TestMouseDevice::connectStatusAnswerAlsoReachesListener()
{
    Rig rig;
    auto device = rig.open();
    QVERIFY(device);
    QList<int> heard;
    QStringList versions;
    connect(device.get(), &MouseDevice::mouseStatusReported, [&](int value) { heard << value; });
    connect(device.get(), &MouseDevice::versionReported,
            [&](const QString &version) { versions << version; });
    QCOMPARE(QCoro::waitFor(device->getConnectStatus()), 1);
    QCOMPARE(QCoro::waitFor(device->getVersionInfo()), std::optional<QString>("3.1.9"));
    // The same answer that completes a query is also announced by its signal, exactly once, and
    // before the query's result reaches the caller. That is why no QTRY is needed here.
    QCOMPARE(heard, QList<int>{1});
    QCOMPARE(versions, QStringList{"3.1.9"});
}

void TestMouseDevice::newDeviceTakesOverReports()
{
    Rig rig;
    auto first = rig.open();
    QVERIFY(first);
    int heardByFirst = 0, heardBySecond = 0;
    connect(first.get(), &MouseDevice::batteryReported, [&] { ++heardByFirst; });
    // The first device stays alive and connected, so its silence below can only come from the
    // second one having taken over the link's reports.
    auto second = rig.open();
    QVERIFY(second);
    connect(second.get(), &MouseDevice::batteryReported, [&] { ++heardBySecond; });
    rig.mouse()->pushBattery(50, 0);
    // Waiting for the second device first gives the zero below its meaning: the report has been
    // delivered, and not to the first device.
    QTRY_COMPARE(heardBySecond, 1);
    QCOMPARE(heardByFirst, 0);
}

void TestMouseDevice::destroyedDeviceIsNotCalled()
{
    Rig rig;
    auto device = rig.open();
    QVERIFY(device);
    int heard = 0;
    connect(device.get(), &MouseDevice::batteryReported, [&] { ++heard; });
    rig.mouse()->pushBattery(50, 0);
    // Shows that the subscription works while the device exists; without this, the unchanged count
    // at the end would prove nothing.
    QTRY_COMPARE(heard, 1);
    device.reset();
    // At this moment no MouseDevice exists. The link has to drop the report and not call into the
    // destroyed one.
    rig.mouse()->pushBattery(40, 0);
    // A command afterwards proves the report was delivered (reports arrive in order).
    auto again = rig.open();
    QCOMPARE(QCoro::waitFor(again->getConnectStatus()), 1);
    QCOMPARE(heard, 1);
}

void TestMouseDevice::loadsProductDefaults()
{
    Rig rig(SimulatedBackend::Mode::Receiver);
    auto device = rig.open();
    QVERIFY(device);
    const auto defaults = QCoro::waitFor(device->loadDefaultConfig());
    QVERIFY(defaults);
    // Compared with the plain product defaults and not with factoryAsRead(): move_light_flag stays
    // unset, as these values were not read from a mouse.
    QCOMPARE(defaults->config, DeviceSettings::productDefaults());
    QCOMPARE(defaults->keys.size(), 10);
    // Loading the defaults sends nothing to the mouse, so it does not depend on the mouse
    // answering.
    QVERIFY(rig.mouse()->receivedCommands().isEmpty());
}

QTEST_GUILESS_MAIN(TestMouseDevice)
#include "test_mouse_device.moc"
