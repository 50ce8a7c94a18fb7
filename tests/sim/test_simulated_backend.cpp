// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim_test_rig.h"

using namespace zt;
using zt::test::commandFrame;
using zt::test::Rig;

namespace {

using Mode = SimulatedBackend::Mode;

// Both signals carry the device info as their first argument. The spy must already hold entry i,
// so callers wait for the signal first.
HidDeviceInfo removedOrArrived(const QSignalSpy &spy, int i)
{
    return spy.at(i).at(0).value<HidDeviceInfo>();
}

} // namespace

class TestSimulatedBackend : public QObject
{
    Q_OBJECT
private slots:
    void enumeratesModes_data();
    void enumeratesModes();
    void replugGivesNewDeviceObject();
    void unplugsAfterFrames();
    void restartComesBackLater();
    void listsForeignDevices();
    void openFailsAsSet();
};

// The mode travels as int and is cast back in the test. Cable and receiver are told apart by
// vendor ID and name, since both use the same product ID.
void TestSimulatedBackend::enumeratesModes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<int>>("vendors");
    QTest::addColumn<QStringList>("names");

    QTest::newRow("cable") << int(Mode::Cable) << QList<int>{0xA8A4}
                           << QStringList{"ZT460RX Gaming Mouse"};
    QTest::newRow("receiver") << int(Mode::Receiver) << QList<int>{0xA8A5}
                              << QStringList{"ZT460RX USB DONGLE"};
    QTest::newRow("both") << int(Mode::Both) << QList<int>{0xA8A4, 0xA8A5}
                          << QStringList{"ZT460RX Gaming Mouse", "ZT460RX USB DONGLE"};
}

void TestSimulatedBackend::enumeratesModes()
{
    QFETCH(int, mode);
    QFETCH(QList<int>, vendors);
    QFETCH(QStringList, names);

    // The braces matter: with round brackets, backend(Mode(mode)) would be read as a function
    // declaration.
    SimulatedBackend backend{Mode(mode)};
    const auto list = backend.enumerate();
    QCOMPARE(list.size(), vendors.size());
    // Collecting the ids in a set removes duplicates, so equal sizes at the end prove that no two
    // devices share an id.
    QSet<quint64> ids;
    for (int i = 0; i < list.size(); ++i) {
        const HidDeviceInfo &info = list.at(i);
        QCOMPARE(info.vendorId, vendors.at(i));
        QCOMPARE(info.productId, 0x2255);
        QCOMPARE(info.productName, names.at(i));
        QVERIFY(info.simulated);
        QVERIFY(info.hasCollection(0xFF01, 0x10));
        QVERIFY(info.hasUsagePage(0xFFAB));
        QVERIFY(info.hasCollection(0x01, 0x02));
        QVERIFY(info.hasCollection(0x01, 0x06));
        QVERIFY(info.id != 0);
        ids.insert(info.id);
    }
    QCOMPARE(ids.size(), list.size());
    // The accessor for a device the mode does not include returns null, so callers must check it
    // in single-device modes.
    QCOMPARE(backend.cable() != nullptr, mode != int(Mode::Receiver));
    QCOMPARE(backend.receiver() != nullptr, mode != int(Mode::Cable));
}

void TestSimulatedBackend::replugGivesNewDeviceObject()
{
    Rig rig;
    SimulatedMouse *mouse = rig.backend.cable();
    const HidDeviceInfo first = mouse->info();
    QCOMPARE(rig.backend.enumerate().value(0).id, first.id); // stable while plugged in
    QSignalSpy removed(&rig.backend, &HidBackend::deviceRemoved);
    QSignalSpy arrived(&rig.backend, &HidBackend::deviceArrived);
    // The spy is attached to the handle object itself and keeps working when ownership of the
    // handle moves later.
    QSignalSpy lost(rig.handle.get(), &HidHandle::lost);

    rig.backend.unplug(mouse);
    // Writing and listing reflect the unplugging at once, ahead of the signal. The wait below
    // needs an emission that is still to come, so deviceRemoved has to arrive through the event
    // loop.
    QVERIFY(!rig.write(commandFrame(QByteArray::fromHex("ed"))));
    QVERIFY(rig.backend.enumerate().isEmpty());
    QVERIFY(removed.wait(2000));
    QCOMPARE(removedOrArrived(removed, 0).id, first.id);
    // The handle may report its loss before or after deviceRemoved. QTRY_COMPARE accepts both,
    // where a wait would miss a signal already received.
    QTRY_COMPARE(lost.size(), 1);
    QVERIFY(!rig.handle->isOpen());
    // Infos from before the unplugging are stale: opening one gives NotFound.
    QCOMPARE(QCoro::waitFor(rig.backend.open(first)).error, HidOpenError::NotFound);

    rig.backend.plug(mouse);
    QVERIFY(arrived.wait(2000));
    const HidDeviceInfo second = removedOrArrived(arrived, 0);
    // Plugging in the same mouse object yields a new id and path, so neither can serve to
    // recognise a device across a replug.
    QVERIFY(second.id != first.id);
    QVERIFY(second.path != first.path);
    QCOMPARE(rig.backend.enumerate().value(0).id, second.id);

    // The memory survived; the old handle stays dead, a new one works.
    std::unique_ptr<HidHandle> old = std::move(rig.handle);
    // The old handle was moved out first because Rig::open replaces the one it holds; this way the
    // old one can still be tested beside the new.
    rig.open(second);
    QCOMPARE(quint8(rig.exchange(commandFrame(QByteArray::fromHex("04"))).at(25)), quint8('3'));
    QVERIFY(!QCoro::waitFor(old->write(commandFrame(QByteArray::fromHex("ed")))));
}

void TestSimulatedBackend::unplugsAfterFrames()
{
    SimOptions options;
    // The limit counts frames received: the first is answered as usual, the second is still
    // accepted, and then the device goes away.
    options.unplugAfterFrames = 2;
    Rig rig(Mode::Receiver, options);
    QSignalSpy removed(&rig.backend, &HidBackend::deviceRemoved);
    QVERIFY(!rig.exchange(commandFrame(QByteArray::fromHex("ed"))).isEmpty());
    // Only the write is checked, not an answer, because this frame is the one that triggers the
    // removal.
    QVERIFY(rig.write(commandFrame(QByteArray::fromHex("04"))));
    QVERIFY(removed.wait(2000));
    QVERIFY(!rig.write(commandFrame(QByteArray::fromHex("ed"))));
    // The commands are 0xED = 237 and 4. The refused third write must leave no entry.
    QCOMPARE(rig.mouse()->receivedCommands(), (QList<int>{237, 4}));

    // Plugged in again, it does not go away a second time.
    rig.backend.plug(rig.mouse());
    rig.open(rig.mouse()->info());
    // Three exchanges go beyond the limit of 2, so a counter that started again would show up
    // here.
    for (int i = 0; i < 3; ++i)
        QVERIFY(!rig.exchange(commandFrame(QByteArray::fromHex("ed"))).isEmpty());
}

void TestSimulatedBackend::restartComesBackLater()
{
    Rig rig;
    SimulatedMouse *mouse = rig.mouse();
    const quint64 before = mouse->info().id;
    // The spies exist before the restart, so neither the removal nor the later arrival can slip
    // by.
    QSignalSpy removed(&rig.backend, &HidBackend::deviceRemoved);
    QSignalSpy arrived(&rig.backend, &HidBackend::deviceArrived);
    mouse->setFirmwareVersion("3.2.2");
    mouse->restart(std::chrono::milliseconds(20));
    // The mouse is gone as soon as restart returns; the 20 ms only delay its return, which is why
    // the arrival is polled for.
    QVERIFY(!mouse->isPlugged());
    QTRY_COMPARE(arrived.size(), 1);
    QCOMPARE(removed.size(), 1);
    QVERIFY(mouse->info().id != before);
    rig.open(mouse->info());
    const QByteArray version = rig.exchange(commandFrame(QByteArray::fromHex("04")));
    // The new version is set before the restart and read after it through a fresh handle. Here the
    // answer holds the dots too, so five bytes from 25 on make up the text.
    QCOMPARE(version.mid(25, 5), QByteArray("3.2.2"));
}

void TestSimulatedBackend::listsForeignDevices()
{
    SimulatedBackend backend;
    QSignalSpy arrived(&backend, &HidBackend::deviceArrived);
    QSignalSpy removed(&backend, &HidBackend::deviceRemoved);
    HidDeviceInfo keyboard;
    keyboard.vendorId = 0xA8A6;
    keyboard.productId = 0x2255;
    keyboard.productName = "Keyboard";
    keyboard.collections = {{0x01, 0x06}};
    // The backend assigns the id and returns the completed info. Later calls need this copy, not
    // the keyboard variable.
    const HidDeviceInfo added = backend.addForeignDevice(keyboard);
    QVERIFY(added.id != 0 && added.id != backend.cable()->info().id);
    // The default backend already holds the cable mouse, so the added device is second in the
    // list.
    QCOMPARE(backend.enumerate().size(), 2);
    QCOMPARE(backend.enumerate().at(1).vendorId, 0xA8A6);
    QVERIFY(arrived.wait(2000));

    auto opened = QCoro::waitFor(backend.open(added));
    QVERIFY(opened.handle);
    // A foreign device can be opened and accepts a frame, though it is no mouse.
    QVERIFY(QCoro::waitFor(opened.handle->write(commandFrame(QByteArray::fromHex("ed")))));

    backend.removeForeignDevice(added.id);
    QVERIFY(removed.wait(2000));
    QCOMPARE(removedOrArrived(removed, 0).id, added.id);
    QCOMPARE(backend.enumerate().size(), 1);
}

void TestSimulatedBackend::openFailsAsSet()
{
    SimulatedBackend backend;
    // The error set for a device stays in force for later opens until it is replaced; setting None
    // below lets the same device open again.
    backend.setOpenError(backend.cable(), HidOpenError::PermissionDenied);
    auto refused = QCoro::waitFor(backend.open(backend.cable()->info()));
    QVERIFY(!refused.handle);
    QCOMPARE(refused.error, HidOpenError::PermissionDenied);
    QVERIFY(!refused.message.isEmpty());

    backend.setOpenError(backend.cable(), HidOpenError::None);
    QVERIFY(QCoro::waitFor(backend.open(backend.cable()->info())).handle);
}

QTEST_GUILESS_MAIN(TestSimulatedBackend)
#include "test_simulated_backend.moc"
