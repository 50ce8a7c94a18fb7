// SPDX-License-Identifier: GPL-3.0-or-later
// The shared fixtures of the panel tests: the device page over the simulated mouse with a panel
// by its tab key, and the native bridge whose file dialogs answer from a queue.
#include "state/state_store.h"
#include "tests/support/page_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace zt;
using namespace zt::test;

// Checks the helpers that other tests lean on, in two groups. PageFixture must hand over a device
// page that is completely open, and find its panels by tab key and widget type. QueuedBridge must
// answer dialogs in the order queued, keep a record of what it was asked, and report failures as
// its callers expect.
class TestPageFixture : public QObject
{
    Q_OBJECT
private slots:
    void openDeviceOpensTheNamedConnection_data();
    void openDeviceOpensTheNamedConnection();
    void panelByTabKey();
    void bridgeAnswersFromItsQueue();
    void bridgeReadsWithTheShellsLimit();
};

void TestPageFixture::openDeviceOpensTheNamedConnection_data()
{
    QTest::addColumn<SimulatedBackend::Mode>("connection");
    QTest::addColumn<QString>("deviceName");
    QTest::newRow("cable") << SimulatedBackend::Mode::Cable
                           << QStringLiteral("ZT460RX Gaming Mouse");
    QTest::newRow("receiver") << SimulatedBackend::Mode::Receiver << QStringLiteral("USB DONGLE");
    // Here Both is given as the connection, so neither mouse is named and the choice falls to the
    // page.
    QTest::newRow("no name: the page picks the cable")
        << SimulatedBackend::Mode::Both << QStringLiteral("ZT460RX Gaming Mouse");
}

void TestPageFixture::openDeviceOpensTheNamedConnection()
{
    QFETCH(SimulatedBackend::Mode, connection);
    QFETCH(QString, deviceName);
    // Both mice are present in each row, so opening the wrong one is possible and would show in
    // the device name.
    PageFixture pages(SimulatedBackend::Mode::Both);
    DevicePage *page = pages.openDevice(connection);
    QVERIFY(page);
    QVERIFY(page->isFrameShown());
    // Nothing is waited for after openDevice, so it has to return with the opening finished.
    QVERIFY(!page->isOpening());
    QCOMPARE(pages.store(), page->store());
    QCOMPARE(page->store()->deviceName(), deviceName);
    QVERIFY(page->store()->mouseConfigInfo().has_value()); // the reading is done
}

void TestPageFixture::panelByTabKey()
{
    DevicePanels panels;
    // The builder takes the store and the parent from its context; the object name marks the label
    // so the test can tell it from another QLabel on the page.
    panels.setTabPanel(TabKey::MouseConfig, [](const PanelContext &context) {
        auto *label = new QLabel(context.store->deviceName(), context.page);
        label->setObjectName(QStringLiteral("performance"));
        return label;
    });
    panels.setSidePanel([](const PanelContext &) { return new QLabel(QStringLiteral("side")); });
    PageFixture pages(SimulatedBackend::Mode::Cable, panels);
    QVERIFY(pages.openDevice());
    // The lookup needs both the tab key and the right type, as the two empty results further down
    // show.
    QLabel *panel = pages.panel<QLabel>(TabKey::MouseConfig);
    QVERIFY(panel);
    QCOMPARE(panel->objectName(), QStringLiteral("performance"));
    // Of another type, or an empty tab: nothing.
    QVERIFY(!pages.panel<QLabel>(TabKey::MouseDpi));
    QVERIFY(!pages.panel<QLineEdit>(TabKey::MouseConfig));
    QCOMPARE(pages.sidePanel<QLabel>()->text(), QStringLiteral("side"));
}

void TestPageFixture::bridgeAnswersFromItsQueue()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("a.json"));
    QueuedBridge bridge;
    bridge.queueSavePath(target);
    // An empty answer stands for a dialog the user cancelled. It takes its turn in the queue like
    // a path.
    bridge.queueSavePath(std::nullopt);
    bridge.queueOpenPath(QStringLiteral("/tmp/b.json"));
    const FileDialogOptions json{{{QStringLiteral("JSON"), {QStringLiteral("json")}}},
                                 QStringLiteral("a.json")};
    QCOMPARE(QCoro::waitFor(bridge.saveFileDialog(nullptr, json)), std::optional<QString>(target));
    QCOMPARE(QCoro::waitFor(bridge.saveFileDialog(nullptr, json)), std::nullopt);
    QCOMPARE(QCoro::waitFor(bridge.saveFileDialog(nullptr, json)),
             std::nullopt); // nothing queued: cancelled
    QCOMPARE(QCoro::waitFor(bridge.openFileDialog(nullptr, {})),
             std::optional<QString>(QStringLiteral("/tmp/b.json")));
    // The third request counts although nothing was queued for it: the record is of dialogs asked
    // for, not of answers given.
    QCOMPARE(bridge.saveDialogs.size(), 3);
    QCOMPARE(bridge.saveDialogs[0].defaultPath, QStringLiteral("a.json"));
    QCOMPARE(bridge.openDialogs.size(), 1);

    QString error;
    QVERIFY(bridge.writeTextFile(target, QStringLiteral("{}"), &error));
    // The text given here must come back through the error argument of the write that follows.
    bridge.failNextWrite(QStringLiteral("disk full"));
    QVERIFY(!bridge.writeTextFile(target, QStringLiteral("[]"), &error));
    QCOMPARE(error, QStringLiteral("disk full"));
    // The failed write is recorded as well, so a test can see what would have been saved.
    QCOMPARE(bridge.writes.size(), 2);
    QCOMPARE(bridge.writes[1].path, target);
    QCOMPARE(bridge.writes[1].text, QStringLiteral("[]"));
    QVERIFY(!QFile::exists(target)); // recorded, not written
}

void TestPageFixture::bridgeReadsWithTheShellsLimit()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("profile.json"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("{\"a\":1}");
    // Closing flushes the bytes to the disk before the bridge reads the same path.
    file.close();
    QueuedBridge bridge;
    QString error;
    QCOMPARE(bridge.readFile(path, 100, &error), std::optional<QByteArray>("{\"a\":1}"));
    // The file holds 7 bytes: it fits the limit of 100 above and exceeds 3 here. Too large a file
    // gives no content at all, not its first 3 bytes.
    QCOMPARE(bridge.readFile(path, 3, &error), std::nullopt);
    QVERIFY(error.contains(QStringLiteral("larger")));
    // A file that does not exist gives the same empty result as one that is too large, so only the
    // error text tells the two apart.
    QCOMPARE(bridge.readFile(dir.filePath(QStringLiteral("none.json")), 100, &error), std::nullopt);
}

QTEST_MAIN(TestPageFixture)
#include "test_page_fixture.moc"
