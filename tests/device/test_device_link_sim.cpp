// SPDX-License-Identifier: GPL-3.0-or-later
// The device link end to end against the simulated mouse.

#include "device/device_link.h"
#include "device/device_monitor.h"
#include "device/device_transport.h"
#include "device/hid_connection.h"
#include "device/hid_discovery.h"
#include "sim/simulated_backend.h"

#include <QElapsedTimer>
#include <QTest>
#include <qcoro/qcorotask.h>

using namespace std::chrono_literals;
using namespace zt;

namespace {

QList<DeviceEntry> listing(DeviceLink &link)
{
    // waitFor runs an event loop until the coroutine ends, so the tests can use the listing as a
    // plain value.
    return QCoro::waitFor(link.discovery()->devices());
}

QString firstAddress(DeviceLink &link)
{
    return listing(link).value(0).address;
}

} // namespace

// Each test builds its own backend, and before the link that points to it, so the backend outlives
// the link and no state carries over.
class TestDeviceLinkSim : public QObject
{
    Q_OBJECT

private slots:
    void listsOnlyQualifyingDevices();
    void addressesSurviveListingAndChangeOnReplug();
    void commandsReachTheMouseInQueueOrder();
    void mouseOffGivesEmptyAnswersOneTimeoutApart();
    void pushedReportBeforeAnswerIsNotTheAnswer();
    void lateAnswerIsNotTakenByTheNextCommand();
};

void TestDeviceLinkSim::listsOnlyQualifyingDevices()
{
    SimulatedBackend sim(SimulatedBackend::Mode::Both);
    HidDeviceInfo keyboard;
    keyboard.vendorId = 0xA8A6;
    keyboard.productId = 0x2255;
    // This device carries the 0xFF01 collection and must still be left out: having that collection
    // is not enough. The next one has no other collection and is expected in the list.
    keyboard.collections = {{1, 6}, {0xFF01, 0x10}};
    sim.addForeignDevice(keyboard);
    HidDeviceInfo combo;
    combo.vendorId = 0x3837;
    combo.productId = 0x1000;
    combo.collections = {{0xFF01, 0x10}};
    sim.addForeignDevice(combo);
    DeviceLink link(&sim);

    QList<int> vendors;
    QStringList names;
    for (const DeviceEntry &e : listing(link)) {
        vendors.append(e.vendorId);
        names.append(e.productName);
    }
    std::sort(vendors.begin(), vendors.end());
    QCOMPARE(vendors, (QList<int>{0x3837, 0xA8A4, 0xA8A5}));
    QVERIFY(names.contains(QStringLiteral("USB DONGLE")));
}

void TestDeviceLinkSim::addressesSurviveListingAndChangeOnReplug()
{
    SimulatedBackend sim(SimulatedBackend::Mode::Cable);
    DeviceLink link(&sim);
    QStringList events;
    connect(link.monitor(), &DeviceMonitor::deviceConnected, this,
            [&](const HidDeviceInfo &) { events.append(QStringLiteral("connect")); });
    connect(link.monitor(), &DeviceMonitor::deviceRemoved, this,
            [&](const HidDeviceInfo &) { events.append(QStringLiteral("remove")); });
    link.monitor()->startMonitoring(this);

    const QString first = firstAddress(link);
    QCOMPARE(firstAddress(link), first);

    sim.unplug(sim.cable());
    QTRY_COMPARE(events, QStringList{QStringLiteral("remove")});
    QVERIFY(listing(link).isEmpty());
    // The same simulated mouse comes back, yet its address must differ, so an address stands for
    // one plugging and not for the device's ids.
    sim.plug(sim.cable());
    QTRY_COMPARE(events, (QStringList{QStringLiteral("remove"), QStringLiteral("connect")}));
    const QString again = firstAddress(link);
    QVERIFY(!again.isEmpty());
    QVERIFY(again != first);
}

void TestDeviceLinkSim::commandsReachTheMouseInQueueOrder()
{
    SimulatedBackend sim(SimulatedBackend::Mode::Cable);
    DeviceLink link(&sim);
    DeviceTransport transport(&link, firstAddress(link));

    // Queued at once, while the device is still being opened.
    std::vector<QCoro::Task<QByteArray>> tasks;
    // The codes are in no numeric order, so a queue that sorted them would fail. Each command is
    // the byte 0xF0 and the code: 237 goes out as f0 ed, and its answer starts with 237 again.
    // Codes above 127 are negative in a signed char, hence the quint8 in the comparison.
    const QList<int> codes{237, 82, 4, 14};
    for (int code : codes)
        tasks.push_back(transport.sendDeviceData(QByteArray(1, char(0xF0)) + char(code)));
    for (int i = 0; i < codes.size(); ++i) {
        const QByteArray answer = QCoro::waitFor(tasks[i]);
        QVERIFY(!answer.isEmpty());
        QCOMPARE(quint8(answer[0]), quint8(codes[i]));
    }
    QCOMPARE(sim.cable()->receivedCommands(), codes);
}

void TestDeviceLinkSim::mouseOffGivesEmptyAnswersOneTimeoutApart()
{
    SimOptions options;
    options.mouseOff = true;
    SimulatedBackend sim(SimulatedBackend::Mode::Receiver, options);
    DeviceLink link(&sim, 60ms);
    DeviceTransport transport(&link, firstAddress(link));
    // Opened before the clock starts, so the times hold just the waits for answers.
    QVERIFY(QCoro::waitFor(transport.getHID()->open()));

    QElapsedTimer clock;
    clock.start();
    QList<qint64> doneAt;
    // All three are sent without waiting. If each timeout starts when its command's turn comes,
    // they end at about 60, 120 and 180 ms; timeouts running side by side would end together and
    // leave gaps near 0.
    for (int code : {237, 82, 4}) {
        QCoro::connect(transport.sendDeviceData(QByteArray(1, char(0xF0)) + char(code)), this,
                       [&](QByteArray answer) {
                           QVERIFY(answer.isEmpty());
                           doneAt.append(clock.elapsed());
                       });
    }
    QTRY_COMPARE(doneAt.size(), 3);
    // 57 is the 60 ms timeout less 5 percent, the margin by which a coarse Qt timer may fire
    // early.
    QVERIFY(doneAt[0] >= 57);
    QVERIFY(doneAt[1] - doneAt[0] >= 57);
    QVERIFY(doneAt[2] - doneAt[1] >= 57);
}

void TestDeviceLinkSim::pushedReportBeforeAnswerIsNotTheAnswer()
{
    SimOptions options;
    options.pushBeforeAnswer = true;
    SimulatedBackend sim(SimulatedBackend::Mode::Cable, options);
    DeviceLink link(&sim);
    DeviceTransport transport(&link, firstAddress(link));
    QList<int> seen;
    transport.getHID()->addListeners([&](const QByteArray &body) { seen.append(quint8(body[0])); });

    const QByteArray settings =
        QCoro::waitFor(transport.sendDeviceData(QByteArray::fromHex("f00e00002e")));
    QVERIFY(!settings.isEmpty());
    QCOMPARE(quint8(settings[0]), quint8(14));
    // The listener gets both bodies in order of arrival, the pushed 250 and the answer 14 (0x0e in
    // the command), while the waiting command got the second.
    QCOMPARE(seen, (QList<int>{250, 14}));
}

void TestDeviceLinkSim::lateAnswerIsNotTakenByTheNextCommand()
{
    SimOptions options;
    // The answer takes longer than the 50 ms timeout. Command 8 goes out at about 0 and is given
    // up at 50, when 14 is sent; the answer to 8 comes at 80, inside the wait of 14, which ends at
    // 100, before its own answer at about 130. So both come back empty.
    options.answerDelayMs = 80;
    SimulatedBackend sim(SimulatedBackend::Mode::Cable, options);
    DeviceLink link(&sim, 50ms);
    DeviceTransport transport(&link, firstAddress(link));
    QVERIFY(QCoro::waitFor(transport.getHID()->open()));

    auto keys = transport.sendDeviceData(QByteArray::fromHex("f008000000"));
    auto settings = transport.sendDeviceData(QByteArray::fromHex("f00e00002e"));
    QVERIFY(QCoro::waitFor(keys).isEmpty());
    // The button table's answer comes while the settings read waits; it is not taken.
    QVERIFY(QCoro::waitFor(settings).isEmpty());
    QCOMPARE(sim.cable()->receivedCommands(), (QList<int>{8, 14}));
}

QTEST_GUILESS_MAIN(TestDeviceLinkSim)
#include "test_device_link_sim.moc"
