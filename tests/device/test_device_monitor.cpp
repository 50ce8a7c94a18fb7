// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/device_link.h"
#include "device/device_monitor.h"
#include "device/hid_connection.h"
#include "device/hid_discovery.h"
#include "tests/support/fake_hid_backend.h"

#include <QPointer>
#include <QTest>
#include <memory>

using namespace zt;
using zt::test::FakeHidBackend;

namespace {

HidDeviceInfo keyboard()
{
    HidDeviceInfo info;
    info.vendorId = 0x1A2C;
    info.productId = 0x0E24;
    info.productName = QStringLiteral("USB Keyboard");
    // In the HID usage tables page 1 usage 6 is a keyboard and page 12 usage 1 a consumer control;
    // neither page is in the vendor-defined range.
    info.collections = {{1, 6}, {12, 1}};
    return info;
}

/// Counts what a monitor delivers to one subscriber.
struct Deliveries
{
    // The lambdas hold this, so a Deliveries must stay where it was built while the monitor can
    // still emit. The context plays the page: when it is destroyed, Qt drops both connections.
    Deliveries(DeviceMonitor *monitor, QObject *context)
    {
        QObject::connect(monitor, &DeviceMonitor::deviceConnected, context,
                         [this](const HidDeviceInfo &d) { log.append("connect " + id(d)); });
        QObject::connect(monitor, &DeviceMonitor::deviceRemoved, context,
                         [this](const HidDeviceInfo &d) { log.append("remove " + id(d)); });
    }
    static QString id(const HidDeviceInfo &d) { return QString::number(d.id); }
    QStringList log;
};

} // namespace

// The logs are compared right after plug and unplug, without running an event loop, so the monitor
// has to pass events on within the call.
class TestDeviceMonitor : public QObject
{
    Q_OBJECT

private slots:
    void passesOnOnlyQualifyingDevices_data();
    void passesOnOnlyQualifyingDevices();
    void twoStartsDeliverOnce();
    void stopSilencesUntilNextStart();
    void oneOwnerStoppingLeavesTheOthers();
    void lostHandleCountsAsOneRemoval();
    void lostHandleEndsTheSessionAndLetsTheNodeGo();
};

void TestDeviceMonitor::passesOnOnlyQualifyingDevices_data()
{
    QTest::addColumn<HidDeviceInfo>("device");
    QTest::addColumn<bool>("passed");
    HidDeviceInfo noVendorInterface = FakeHidBackend::mouseInfo();
    // The ids stay those of the mouse, so this row is refused for its collections alone.
    noVendorInterface.collections = {{1, 2}};
    HidDeviceInfo unknown; // a node gone before any listing saw it: only its path is known
    unknown.path = "/dev/hidraw9";
    QTest::newRow("mouse by cable") << FakeHidBackend::mouseInfo() << true;
    QTest::newRow("mouse through receiver")
        << FakeHidBackend::mouseInfo(0xA8A5, QStringLiteral("USB DONGLE")) << true;
    QTest::newRow("keyboard of another vendor") << keyboard() << false;
    QTest::newRow("mouse without the vendor interface") << noVendorInterface << false;
    QTest::newRow("unknown node") << unknown << false;
}

void TestDeviceMonitor::passesOnOnlyQualifyingDevices()
{
    QFETCH(HidDeviceInfo, device);
    QFETCH(bool, passed);
    FakeHidBackend backend;
    DeviceMonitor monitor(&backend);
    QObject page;
    Deliveries deliveries(&monitor, &page);

    backend.unplug(backend.plug(device).id); // not monitoring yet
    QVERIFY(deliveries.log.isEmpty());

    monitor.startMonitoring(&page);
    const HidDeviceInfo plugged = backend.plug(device);
    backend.unplug(plugged.id);
    const QString id = Deliveries::id(plugged);
    // A device that does not qualify must be silent when it goes as well as when it comes; a
    // qualifying one with id 7 gives "connect 7" and "remove 7".
    const QStringList expected =
        passed ? QStringList{"connect " + id, "remove " + id} : QStringList{};
    QCOMPARE(deliveries.log, expected);
}

void TestDeviceMonitor::twoStartsDeliverOnce()
{
    FakeHidBackend backend;
    DeviceMonitor monitor(&backend);
    QObject page;
    Deliveries first(&monitor, &page);
    Deliveries second(&monitor, &page);
    // The second start by the same owner must not subscribe to the backend again: that would give
    // each log two entries for the one mouse.
    monitor.startMonitoring(&page);
    monitor.startMonitoring(&page);
    QVERIFY(monitor.isSubscribed());
    backend.plug(FakeHidBackend::mouseInfo());
    QCOMPARE(first.log.size(), 1);
    QCOMPARE(second.log.size(), 1);
}

void TestDeviceMonitor::stopSilencesUntilNextStart()
{
    FakeHidBackend backend;
    DeviceMonitor monitor(&backend);
    QObject page;
    Deliveries deliveries(&monitor, &page);
    const HidDeviceInfo first = backend.plug(FakeHidBackend::mouseInfo());
    const HidDeviceInfo second = backend.plug(FakeHidBackend::mouseInfo());

    monitor.startMonitoring(&page);
    monitor.stopMonitoring(&page);
    // Stopping keeps the subscription to the backend and just closes the gate that shouldMonitor
    // shows.
    QVERIFY(monitor.isSubscribed());
    QVERIFY(!monitor.shouldMonitor());
    // This removal is lost for good, not held back: after the next start the log has the second
    // mouse alone.
    backend.unplug(first.id);
    QVERIFY(deliveries.log.isEmpty());

    // Started again without a second subscription: one delivery per event.
    monitor.startMonitoring(&page);
    backend.unplug(second.id);
    QCOMPARE(deliveries.log, QStringList{"remove " + Deliveries::id(second)});
}

void TestDeviceMonitor::lostHandleCountsAsOneRemoval()
{
    // A node that fails while open is told as removed at once; the system's removal that
    // follows is not told again, and a re-plugged mouse (a new object) is told as usual.
    FakeHidBackend backend;
    DeviceMonitor monitor(&backend);
    QObject page;
    Deliveries deliveries(&monitor, &page);
    monitor.startMonitoring(&page);
    const HidDeviceInfo first = backend.plug(FakeHidBackend::mouseInfo());
    deliveries.log.clear();

    // The first report gives the removal; the repeated report and the unplug add nothing. The log
    // then holds three entries: first removed, second connected, second removed.
    monitor.reportLost(first);
    monitor.reportLost(first);
    backend.unplug(first.id);
    const HidDeviceInfo second = backend.plug(FakeHidBackend::mouseInfo());
    backend.unplug(second.id);
    QCOMPARE(deliveries.log,
             (QStringList{"remove " + Deliveries::id(first), "connect " + Deliveries::id(second),
                          "remove " + Deliveries::id(second)}));
}

void TestDeviceMonitor::lostHandleEndsTheSessionAndLetsTheNodeGo()
{
    // Where no removal is announced, the failed handle alone tells the pages, and the link lets
    // the connection (and with it the node) go.
    FakeHidBackend backend;
    DeviceLink link(&backend);
    QObject page;
    Deliveries deliveries(link.monitor(), &page);
    link.monitor()->startMonitoring(&page);
    const HidDeviceInfo mouse = backend.plug(FakeHidBackend::mouseInfo());
    const DeviceEntry entry = link.discovery()->makeDeviceEntry(mouse);
    // The QPointer turns null when the connection is deleted, which makes the release visible
    // below.
    QPointer<HidConnection> connection = link.connection(entry.address);
    QTRY_VERIFY(connection->isOpen());
    deliveries.log.clear();

    backend.unplugSilently(mouse.id);
    // No wait here: the removal must be told within the unplugging call. The deletion of the
    // connection may come later from the event loop, so it is polled.
    QCOMPARE(deliveries.log, QStringList{"remove " + Deliveries::id(mouse)});
    QTRY_VERIFY(!connection);
    QCOMPARE(link.connectionCount(), 0);
}

void TestDeviceMonitor::oneOwnerStoppingLeavesTheOthers()
{
    FakeHidBackend backend;
    DeviceMonitor monitor(&backend);
    QObject home;
    // Held by pointer so that the page can be destroyed in the middle of the test.
    auto device = std::make_unique<QObject>();
    Deliveries toDevice(&monitor, device.get());
    monitor.startMonitoring(&home);
    monitor.startMonitoring(device.get());

    // Withdraws the start of home alone; the device page's start still counts, so the mouse is
    // delivered.
    monitor.stopMonitoring(&home);
    backend.plug(FakeHidBackend::mouseInfo());
    QCOMPARE(toDevice.log.size(), 1);

    // The device page goes without stopping: its start and its subscription end with it.
    device.reset();
    // No owner is left: home has stopped, and the device page's start went with the object.
    QVERIFY(!monitor.shouldMonitor());
    monitor.startMonitoring(&home);
    backend.plug(FakeHidBackend::mouseInfo());
    // Home's start makes the monitor deliver again, yet the count stays at 1, because the
    // connections of toDevice ended with their context object.
    QCOMPARE(toDevice.log.size(), 1);
}

QTEST_GUILESS_MAIN(TestDeviceMonitor)
#include "test_device_monitor.moc"
