// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/hid_enumeration.h"

#include <QTest>
#include <algorithm>
#include <hidapi/hidapi.h>

using namespace zt;

namespace {

// A hand-made hidapi listing: one node per (path, usage page, usage).
struct Listing
{
    // Runs parallel to `paths`: the node at index i uses the string at index i, which owns the
    // bytes its path points to.
    std::vector<hid_device_info> nodes;
    std::vector<std::string> paths;

    // Leaves `path` and `next` unset, because a later add() may move both vectors and leave such
    // pointers dangling. head() fills them in.
    void add(const char *path, unsigned short vendor, unsigned short page, unsigned short usage)
    {
        paths.emplace_back(path);
        // The braces zero the whole struct, so the strings not set here are null pointers.
        hid_device_info node{};
        node.vendor_id = vendor;
        node.product_id = 0x2255;
        node.usage_page = page;
        node.usage = usage;
        // hidapi declares the field as non-const; the cast is fine as long as nobody writes
        // through it, since this is a literal.
        node.product_string = const_cast<wchar_t *>(L"ZT460RX Gaming Mouse");
        nodes.push_back(node);
    }
    // Call it after the last add(). The list it returns points into this object and holds only
    // until the next add() or the end of the Listing.
    const hid_device_info *head()
    {
        for (size_t i = 0; i < nodes.size(); ++i) {
            nodes[i].path = paths[i].data();
            // A null pointer ends the list, as in one from hidapi.
            nodes[i].next = i + 1 < nodes.size() ? &nodes[i + 1] : nullptr;
        }
        return nodes.empty() ? nullptr : &nodes[0];
    }
};

// Leaves the id unset, since handing out ids is the job of DevicePresence::update().
HidDeviceInfo device(const QByteArray &path, int vendor)
{
    HidDeviceInfo info;
    info.path = path;
    info.vendorId = vendor;
    info.productId = 0x2255;
    return info;
}

// "id=page:usage,..." for each report ID in ascending order, page and usage in hex.
QString describe(const QHash<quint8, QList<HidCollection>> &owners)
{
    // QHash has no fixed order, so the ids are sorted to make the text comparable.
    QList<quint8> ids = owners.keys();
    std::sort(ids.begin(), ids.end());
    QStringList parts;
    for (quint8 id : ids) {
        QStringList collections;
        // Page 0xFF01 with usage 0x10 becomes "ff01:10". Collections keep the order they have in
        // the list, so the expected texts depend on it too.
        for (const HidCollection &c : owners[id])
            collections << QStringLiteral("%1:%2").arg(c.usagePage, 0, 16).arg(c.usage, 0, 16);
        parts << QStringLiteral("%1=%2").arg(id).arg(collections.join(u','));
    }
    return parts.join(u' ');
}

// A mouse (ID 1, buttons and axes in a nested physical collection), a keyboard (ID 2, with an
// LED output report), the vendor command collection (ID 240) and the update collection (171).
const QByteArray mouseInterface = QByteArray::fromHex(
    "0501 0902 a101 8501 0901 a100 0509 1901 2905 1500 2501 9505 7501 8102 9501 7503 8101"
    "0501 0930 0931 160180 26ff7f 7510 9502 8106 c0 c0"
    "0501 0906 a101 8502 0507 19e0 29e7 1500 2501 7501 9508 8102"
    "9505 7501 0508 1901 2905 9102 9506 7508 1500 26ff00 0507 1900 2aff00 8100 c0"
    "0601ff 0910 a101 85f0 0901 7508 953f 8102 0901 9102 c0"
    "06abff 0901 a101 85ab 0901 7508 953f 8102 c0");

} // namespace

class TestHidEnumeration : public QObject
{
    Q_OBJECT

private slots:
    void groupsByPathAndDropsRepeatedCollections();
    void presenceKeepsIdsWhilePlugged();
    void reportIds_data();
    void reportIds();
    void inputReportOwners_data();
    void inputReportOwners();
};

// Four nodes on two paths become two devices. Within a device the collections keep the order of
// their first appearance.
void TestHidEnumeration::groupsByPathAndDropsRepeatedCollections()
{
    Listing listing;
    listing.add("/dev/hidraw1", 0xA8A4, 1, 2);
    listing.add("/dev/hidraw1", 0xA8A4, 0xFF01, 0x10);
    listing.add("/dev/hidraw1", 0xA8A4, 0xFF01, 0x10); // nested collection listed twice
    listing.add("/dev/hidraw2", 0xA8A4, 0xFFAB, 1);

    const QList<HidDeviceInfo> devices = groupHidEnumeration(listing.head());
    QCOMPARE(devices.size(), 2);
    QCOMPARE(devices[0].path, QByteArray("/dev/hidraw1"));
    QCOMPARE(devices[0].collections, (QList<HidCollection>{{1, 2}, {0xFF01, 0x10}}));
    QCOMPARE(devices[0].productName, QStringLiteral("ZT460RX Gaming Mouse"));
    QCOMPARE(devices[1].collections, (QList<HidCollection>{{0xFFAB, 1}}));
    // A null list is what hidapi returns when it finds nothing.
    QVERIFY(groupHidEnumeration(nullptr).isEmpty());
}

void TestHidEnumeration::presenceKeepsIdsWhilePlugged()
{
    DevicePresence presence;
    const auto first =
        presence.update({device("/dev/hidraw1", 0xA8A4), device("/dev/hidraw2", 0xA8A5)});
    // Results are compared by position, so update() has to return the devices in the order they
    // were passed in.
    const auto second =
        presence.update({device("/dev/hidraw1", 0xA8A4), device("/dev/hidraw2", 0xA8A5)});
    QVERIFY(first[0].id != first[1].id);
    QCOMPARE(second[0].id, first[0].id);
    QCOMPARE(second[1].id, first[1].id);

    // Gone from one listing and back in the next: a new device object.
    presence.update({device("/dev/hidraw2", 0xA8A5)});
    const auto back =
        presence.update({device("/dev/hidraw1", 0xA8A4), device("/dev/hidraw2", 0xA8A5)});
    QVERIFY(back[0].id != first[0].id);
    // The device that was present all along keeps its id while its neighbour goes and comes back.
    QCOMPARE(back[1].id, first[1].id);

    // A removal event between two listings: a new object too.
    QVERIFY(presence.remove("/dev/hidraw2").has_value());
    // The first call took the device out, so a second removal event for the same path finds
    // nothing and is harmless.
    QVERIFY(!presence.remove("/dev/hidraw2").has_value());
    const auto again = presence.update({device("/dev/hidraw2", 0xA8A5)});
    QVERIFY(again[0].id != first[1].id);

    // Another device on a reused node number is another object.
    const auto reused = presence.update({device("/dev/hidraw2", 0x1234)});
    // The path is the same and there was no gap between the listings; the vendor ID alone makes it
    // a different object.
    QVERIFY(reused[0].id != again[0].id);
}

void TestHidEnumeration::reportIds_data()
{
    QTest::addColumn<QByteArray>("descriptor");
    QTest::addColumn<bool>("numbered");
    // Usage Page (0xFF01), Usage (0x10), Collection, Report ID (240), ..., End Collection
    QTest::newRow("vendor collection with report ID")
        << QByteArray::fromHex("0601ff 0910 a101 85f0 0901 7508 953f 8102 c0") << true;
    QTest::newRow("plain mouse without report IDs")
        << QByteArray::fromHex("0501 0902 a101 0509 1901 2903 1500 2501 9503 7501 8102 c0")
        << false;
    // 06 is an item with two data bytes, so 85 ff is the usage page 0xFF85. A plain search for the
    // byte 0x85 would be fooled.
    QTest::newRow("0x85 as a data byte is no report ID")
        << QByteArray::fromHex("0685ff 0910 a101 7508 9540 8102 c0") << false;
    // FE starts a long item: 02 is its data length, 10 its tag, and both 85 bytes are data. The
    // parser has to step over them to reach C0.
    QTest::newRow("long item skipped") << QByteArray::fromHex("fe02108585c0") << false;
    // The low two bits of 27 are 3, which means four data bytes, not three. Counting three would
    // lose step and miss the report ID item 85 02.
    QTest::newRow("four-byte item then report ID") << QByteArray::fromHex("2701000000"
                                                                          "8502")
                                                   << true;
    QTest::newRow("empty") << QByteArray() << false;
}

void TestHidEnumeration::reportIds()
{
    QFETCH(QByteArray, descriptor);
    QFETCH(bool, numbered);
    QCOMPARE(reportDescriptorUsesReportIds(descriptor), numbered);
}

void TestHidEnumeration::inputReportOwners_data()
{
    QTest::addColumn<QByteArray>("descriptor");
    QTest::addColumn<QString>("owners");
    QTest::addColumn<QList<int>>("dropped");

    // Mouse and keyboard IDs 1 and 2 are protected; 171 (0xAB) and 240 (0xF0) stay readable. The
    // keyboard's LED output adds nothing, as only input reports are counted.
    QTest::newRow("mouse, keyboard, vendor and update collections")
        << mouseInterface << QStringLiteral("1=1:2 2=1:6 171=ffab:1 240=ff01:10")
        << QList<int>{1, 2};
    // An ID is dropped only when all its owners are protected. Here the vendor collection sends on
    // ID 1 as well, and dropping it would lose those reports.
    QTest::newRow("ID shared by the mouse and the vendor collection is kept")
        << QByteArray::fromHex("0501 0902 a101 8501 7508 9501 8102 c0"
                               "0601ff 0910 a101 8501 7508 9501 8102 c0")
        << QStringLiteral("1=1:2,ff01:10") << QList<int>{};
    // Keypad 1:7 and the keyboard page 7:1 are protected like a keyboard; page 0xC is not.
    QTest::newRow("keypad and keyboard-page collections; consumer control kept")
        << QByteArray::fromHex("0501 0907 a101 8503 7508 9501 8100 c0"
                               "0507 0901 a101 8504 7508 9501 8100 c0"
                               "050c 0901 a101 8505 7510 9501 8100 c0")
        << QStringLiteral("3=1:7 4=7:1 5=c:1") << QList<int>{3, 4};
    // 0B carries four bytes, 10 00 01 ff, little-endian 0xFF010010. The upper half is the page and
    // overrides the page 1 set before it.
    QTest::newRow("four-byte usage names its own page")
        << QByteArray::fromHex("0501 0b1000 01ff a101 85f0 7508 9501 8102 c0")
        << QStringLiteral("240=ff01:10") << QList<int>{};
    // A4 saves the global state and B4 brings it back, so ID 240 is gone again when the input item
    // comes and the report belongs to ID 1.
    QTest::newRow("pop restores the report ID")
        << QByteArray::fromHex("0501 0902 a101 8501 a4 85f0 b4 7508 9501 8102 c0")
        << QStringLiteral("1=1:2") << QList<int>{1};
    QTest::newRow("no report IDs")
        << QByteArray::fromHex("0501 0902 a101 0509 1901 2903 1500 2501 9503 7501 8102 c0")
        << QString() << QList<int>{};
    // The last item keeps its prefix 81 but loses its data byte. The collections before it were
    // complete, yet the result is empty: a malformed descriptor yields nothing rather than a part.
    QTest::newRow("cut inside an item") << mouseInterface.chopped(2) << QString() << QList<int>{};
    // Only the last C0 is missing, so all items are whole but the final collection never ends.
    QTest::newRow("collection left open") << mouseInterface.chopped(1) << QString() << QList<int>{};
    QTest::newRow("end collection without collection")
        << QByteArray::fromHex("0501 0902 a101 8501 7508 9501 8102 c0 c0") << QString()
        << QList<int>{};
    // HID reserves ID 0, so the descriptor counts as malformed.
    QTest::newRow("report ID 0") << QByteArray::fromHex("0501 0902 a101 8500 7508 9501 8102 c0")
                                 << QString() << QList<int>{};
    QTest::newRow("empty") << QByteArray() << QString() << QList<int>{};
}

void TestHidEnumeration::inputReportOwners()
{
    QFETCH(QByteArray, descriptor);
    QFETCH(QString, owners);
    QFETCH(QList<int>, dropped);
    QCOMPARE(describe(inputReportCollections(descriptor)), owners);
    // Widened to int and sorted, because the comparison with `dropped` goes by position.
    QList<int> ids;
    for (quint8 id : protectedInputReportIds(descriptor))
        ids << id;
    std::sort(ids.begin(), ids.end());
    QCOMPARE(ids, dropped);
}

QTEST_GUILESS_MAIN(TestHidEnumeration)
#include "test_hid_enumeration.moc"
