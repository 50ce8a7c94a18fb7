// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/hid_discovery.h"
#include "tests/support/fake_hid_backend.h"

#include <QTest>
#include <qcoro/qcorotask.h>

using namespace zt;
using zt::test::FakeHidBackend;

// Plugs device descriptions into a fake backend, lists them through HidDiscovery and checks which
// ones qualify, what their entries hold and how long an address stays valid. devices() and
// requestDevice() are asynchronous, so the tests wait for them with QCoro::waitFor; both leave
// entries in the cache that hid_cache() exposes by address. The declaration here lets a list of
// collections be a column type in the data table for classification().
Q_DECLARE_METATYPE(QList<zt::HidCollection>)

class TestHidDiscovery : public QObject
{
    Q_OBJECT

private slots:
    void classification_data();
    void classification();
    void normalizeProductName_data();
    void normalizeProductName();
    void listingKeepsAddressAndReplacesEntry();
    void replugGivesNewAddress();
    void cableAndReceiverGetTwoEntries();
    void listingWithNothingQualifyingIsEmpty();
    void requestDeviceYieldsLowestVendorAndMakesEntries();
};

// Kind and listing are two separate verdicts. A row can be a mouse and still not be listed, when
// it lacks the vendor interface.
void TestHidDiscovery::classification_data()
{
    QTest::addColumn<int>("vendorId");
    QTest::addColumn<QList<HidCollection>>("collections");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("listed");

    // The pair is usage page, then usage. Page 0xFF01 with usage 0x10 is what the listed rows have
    // in common.
    const HidCollection vendor{0xFF01, 0x10};
    QTest::newRow("cable mouse") << 0xA8A4 << QList<HidCollection>{{1, 2}, vendor} << "mouse"
                                 << true;
    QTest::newRow("receiver, vendor collection only")
        << 0xA8A5 << QList<HidCollection>{vendor} << "mouse" << true;
    // Has the vendor interface and is still left out, because this vendor ID makes it a keyboard.
    QTest::newRow("keyboard vendor with the vendor interface")
        << 0xA8A6 << QList<HidCollection>{vendor, {1, 6}} << "keyboard" << false;
    QTest::newRow("keyboard vendor, vendor page only")
        << 0xA8A6 << QList<HidCollection>{vendor} << "keyboard" << false;
    QTest::newRow("mouse-and-keyboard vendor with the vendor interface")
        << 0x3837 << QList<HidCollection>{vendor} << "mouse" << true;
    // The vendor ID alone settles the kind, but a different vendor page does not open the listing.
    QTest::newRow("mouse-and-keyboard vendor, other vendor collection")
        << 0x3837 << QList<HidCollection>{{0xFF00, 1}} << "mouse" << false;
    // Neither the vendor ID nor a standard collection says what this is, so the vendor interface
    // alone does not get it listed.
    QTest::newRow("unknown vendor, vendor page only")
        << 0x1234 << QList<HidCollection>{vendor} << "unknown" << false;
    // Here the standard mouse collection 1:2 settles the kind, so the vendor ID need not be a
    // known one.
    QTest::newRow("any mouse with the vendor interface")
        << 0x1234 << QList<HidCollection>{{1, 2}, vendor} << "mouse" << true;
    QTest::newRow("button page makes a mouse")
        << 0x1234 << QList<HidCollection>{{9, 1}} << "mouse" << false;
    QTest::newRow("keyboard page") << 0x1234 << QList<HidCollection>{{7, 0}} << "keyboard" << false;
    // The counterpart to the row for any mouse: same vendor interface, but collection 1:5 makes it
    // a gamepad, and that keeps it out.
    QTest::newRow("gamepad") << 0x1234 << QList<HidCollection>{{1, 5}, vendor} << "gamepad"
                             << false;
    QTest::newRow("joystick") << 0x1234 << QList<HidCollection>{{1, 4}} << "joystick" << false;
    // Even a vendor ID that otherwise means a mouse gives "unknown" when there are no collections
    // to go by.
    QTest::newRow("no collections") << 0xA8A4 << QList<HidCollection>{} << "unknown" << false;
}

void TestHidDiscovery::classification()
{
    QFETCH(int, vendorId);
    QFETCH(QList<HidCollection>, collections);
    QFETCH(QString, kind);
    QFETCH(bool, listed);

    FakeHidBackend backend;
    HidDeviceInfo info;
    info.vendorId = vendorId;
    info.productId = 0x2255;
    info.productName = QStringLiteral("Device");
    info.collections = collections;
    backend.plug(info);
    HidDiscovery discovery(&backend);

    // Takes the plain description and needs no listing, so the kind is checked apart from the
    // filtering below.
    QCOMPARE(HidDiscovery::getDeviceType(info), kind);
    const QList<DeviceEntry> entries = QCoro::waitFor(discovery.devices());
    QCOMPARE(entries.size(), listed ? 1 : 0);
    // Read after devices() has finished; it has to agree with the list that call returned.
    QCOMPARE(discovery.getFilteredDevices().size(), listed ? 1 : 0);
}

void TestHidDiscovery::normalizeProductName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("exact") << "USB DONGLE"
                           << "USB DONGLE";
    // The text before and after is dropped, so receivers whose names differ only there end up with
    // one name.
    QTest::newRow("text around it") << "ZT460RX USB DONGLE v2"
                                    << "USB DONGLE";
    QTest::newRow("other name") << "ZT460RX Gaming Mouse"
                                << "ZT460RX Gaming Mouse";
    // The search is case-sensitive, so this name passes through unchanged.
    QTest::newRow("other case is another name") << "usb dongle"
                                                << "usb dongle";
    QTest::newRow("missing") << QString() << QString();
}

void TestHidDiscovery::normalizeProductName()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(HidDiscovery::normalizeProductName(name), expected);
}

// Lists the same device twice with nothing replugged in between. The address has to survive, since
// whatever was stored under it would otherwise be lost on each refresh.
void TestHidDiscovery::listingKeepsAddressAndReplacesEntry()
{
    FakeHidBackend backend;
    backend.plug(FakeHidBackend::mouseInfo(0xA8A5, QStringLiteral("ZT460RX USB DONGLE")));
    HidDiscovery discovery(&backend);

    const QList<DeviceEntry> first = QCoro::waitFor(discovery.devices());
    const QList<DeviceEntry> second = QCoro::waitFor(discovery.devices());
    QCOMPARE(first.size(), 1);
    QCOMPARE(second.size(), 1);
    QVERIFY(!first[0].address.isEmpty());
    QCOMPARE(second[0].address, first[0].address);
    // Still one entry after two listings: the second replaced the first under the same address.
    QCOMPARE(discovery.hid_cache().size(), 1);

    const DeviceEntry &entry = discovery.hid_cache()[first[0].address];
    // The entry holds the shortened name, not the "ZT460RX USB DONGLE" that was plugged in.
    QCOMPARE(entry.productName, QStringLiteral("USB DONGLE"));
    QCOMPARE(entry.vendorId, 0xA8A5);
    QCOMPARE(entry.productId, 0x2255);
    QCOMPARE(entry.interface, 1);
}

// An address stands for one stay on the bus, not for a model. The same mouse with the same IDs
// gets another one after replugging, so an old address cannot reach the new device object.
void TestHidDiscovery::replugGivesNewAddress()
{
    FakeHidBackend backend;
    const HidDeviceInfo mouse = backend.plug(FakeHidBackend::mouseInfo());
    HidDiscovery discovery(&backend);
    const QString before = QCoro::waitFor(discovery.devices()).value(0).address;

    backend.replug(mouse.id);
    const QList<DeviceEntry> after = QCoro::waitFor(discovery.devices());
    QCOMPARE(after.size(), 1);
    // Checked first, because an empty address would also differ from the earlier one and pass the
    // next check.
    QVERIFY(!after[0].address.isEmpty());
    QVERIFY(after[0].address != before);
}

// One mouse may be present by cable and by receiver at once. The two vendor IDs stay two devices
// with an address each and are not merged by product.
void TestHidDiscovery::cableAndReceiverGetTwoEntries()
{
    FakeHidBackend backend;
    backend.plug(FakeHidBackend::mouseInfo(0xA8A4));
    backend.plug(FakeHidBackend::mouseInfo(0xA8A5, QStringLiteral("ZT460RX USB DONGLE")));
    HidDiscovery discovery(&backend);

    const QList<DeviceEntry> entries = QCoro::waitFor(discovery.devices());
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries[0].vendorId, 0xA8A4);
    QCOMPARE(entries[1].vendorId, 0xA8A5);
    QVERIFY(entries[0].address != entries[1].address);
}

void TestHidDiscovery::listingWithNothingQualifyingIsEmpty()
{
    FakeHidBackend backend;
    HidDeviceInfo keyboard;
    keyboard.vendorId = 0xA8A6;
    // Page 0xFF01 with usage 0x10 is present, so the result depends on the keyboard being ruled
    // out and not on a missing interface.
    keyboard.collections = {{1, 6}, {0xFF01, 0x10}};
    backend.plug(keyboard);
    HidDiscovery discovery(&backend);

    QVERIFY(QCoro::waitFor(discovery.devices(true, listingFilters())).isEmpty());
    // The chooser made an entry only for what its filters matched: nothing here.
    QVERIFY(discovery.hid_cache().isEmpty());
}

void TestHidDiscovery::requestDeviceYieldsLowestVendorAndMakesEntries()
{
    FakeHidBackend backend;
    // Plugged in with the higher vendor ID first, so that taking the first device found would give
    // the wrong result.
    backend.plug(FakeHidBackend::mouseInfo(0xA8A5));
    backend.plug(FakeHidBackend::mouseInfo(0xA8A4));
    HidDeviceInfo other;
    // The lowest vendor ID of all, but with a mouse collection only. It must not win: the filters
    // apply before the lowest ID is picked.
    other.vendorId = 0x0001;
    other.collections = {{1, 2}};
    backend.plug(other);
    HidDiscovery discovery(&backend);

    const auto chosen = QCoro::waitFor(discovery.requestDevice(listingFilters()));
    QVERIFY(chosen.has_value());
    QCOMPARE(chosen->vendorId, 0xA8A4);
    // Both matching devices get an entry although only one was chosen; the third device gets none.
    QCOMPARE(discovery.hid_cache().size(), 2);

    // A filter that fits nothing plugged in gives an empty optional, not an entry without an
    // address.
    QVERIFY(!QCoro::waitFor(discovery.requestDevice({{0xFF02, 1, {}, {}}})).has_value());
}

QTEST_GUILESS_MAIN(TestHidDiscovery)
#include "test_hid_discovery.moc"
