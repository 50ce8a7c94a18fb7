#include "device/device_monitor.h"
#include "tests/support/fake_hid_backend.h"

#include <QTest>

using namespace zt;
using zt::test::FakeHidBackend;

class TestDeviceMonitor : public QObject
{
    Q_OBJECT

private slots:
    void deliversWhileMonitoring();
    void twoStartsSubscribeOnce();
    void stopSilencesUntilNextStart();
    void sameKeyTwiceIsCalledTwiceAndOffRemovesBoth();
    void listenerAddedDuringDeliveryWaitsForTheNextEvent();
};

void TestDeviceMonitor::deliversWhileMonitoring()
{
    FakeHidBackend backend;
    DeviceMonitor monitor(&backend);
    QList<QString> log;
    int key = 0;
    monitor.on(QStringLiteral("connect"), &key,
               [&](const HidDeviceInfo &d) { log.append("connect " + QString::number(d.id)); });
    monitor.on(QStringLiteral("remove"), &key,
               [&](const HidDeviceInfo &d) { log.append("remove " + QString::number(d.id)); });

    backend.plug(FakeHidBackend::mouseInfo()); // not monitoring yet
    QVERIFY(log.isEmpty());

    monitor.startMonitoring();
    const HidDeviceInfo mouse = backend.plug(FakeHidBackend::mouseInfo());
    backend.unplug(mouse.id);
    const QString id = QString::number(mouse.id);
    QCOMPARE(log, (QList<QString>{"connect " + id, "remove " + id}));
}

void TestDeviceMonitor::twoStartsSubscribeOnce()
{
    FakeHidBackend backend;
    DeviceMonitor monitor(&backend);
    int a = 0;
    int b = 0;
    int calls = 0;
    monitor.on(QStringLiteral("connect"), &a, [&](const HidDeviceInfo &) { calls += 1; });
    monitor.on(QStringLiteral("connect"), &b, [&](const HidDeviceInfo &) { calls += 10; });
    monitor.startMonitoring();
    monitor.startMonitoring();
    backend.plug(FakeHidBackend::mouseInfo());
    QCOMPARE(calls, 11);
}

void TestDeviceMonitor::stopSilencesUntilNextStart()
{
    FakeHidBackend backend;
    DeviceMonitor monitor(&backend);
    int key = 0;
    int calls = 0;
    monitor.on(QStringLiteral("remove"), &key, [&](const HidDeviceInfo &) { ++calls; });
    const HidDeviceInfo first = backend.plug(FakeHidBackend::mouseInfo());
    const HidDeviceInfo second = backend.plug(FakeHidBackend::mouseInfo());

    monitor.startMonitoring();
    monitor.stopMonitoring();
    QVERIFY(monitor.isSubscribed());
    backend.unplug(first.id);
    QCOMPARE(calls, 0);

    monitor.startMonitoring();
    backend.unplug(second.id);
    QCOMPARE(calls, 1);
}

void TestDeviceMonitor::sameKeyTwiceIsCalledTwiceAndOffRemovesBoth()
{
    FakeHidBackend backend;
    DeviceMonitor monitor(&backend);
    int key = 0;
    int other = 0;
    int calls = 0;
    int otherCalls = 0;
    monitor.on(QStringLiteral("connect"), &key, [&](const HidDeviceInfo &) { ++calls; });
    monitor.on(QStringLiteral("connect"), &key, [&](const HidDeviceInfo &) { ++calls; });
    monitor.on(QStringLiteral("connect"), &other, [&](const HidDeviceInfo &) { ++otherCalls; });
    monitor.startMonitoring();

    backend.plug(FakeHidBackend::mouseInfo());
    QCOMPARE(calls, 2);

    monitor.off(QStringLiteral("connect"), &key);
    backend.plug(FakeHidBackend::mouseInfo());
    QCOMPARE(calls, 2);
    QCOMPARE(otherCalls, 2);
}

void TestDeviceMonitor::listenerAddedDuringDeliveryWaitsForTheNextEvent()
{
    FakeHidBackend backend;
    DeviceMonitor monitor(&backend);
    int first = 0;
    int late = 0;
    int lateCalls = 0;
    monitor.on(QStringLiteral("connect"), &first, [&](const HidDeviceInfo &) {
        monitor.on(QStringLiteral("connect"), &late, [&](const HidDeviceInfo &) { ++lateCalls; });
        monitor.off(QStringLiteral("connect"), &first);
    });
    monitor.startMonitoring();

    backend.plug(FakeHidBackend::mouseInfo());
    QCOMPARE(lateCalls, 0);
    backend.plug(FakeHidBackend::mouseInfo());
    QCOMPARE(lateCalls, 1);
}

QTEST_GUILESS_MAIN(TestDeviceMonitor)
#include "test_device_monitor.moc"
