// The home page over the simulated mouse: cards, the debounced refresh, the add-device block,
// the language menu and opening a device.
#include "i18n/language_service.h"
#include "state/state_store.h"
#include "tests/support/page_fixture.h"
#include "ui/device_card.h"
#include "ui/primary_button.h"
#include "ui/router.h"

#include <QEnterEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace zt;
using namespace zt::test;

namespace {

QStringList titles(const HomePage *page)
{
    QStringList list;
    for (const DeviceCard *card : page->cards())
        list << card->title();
    return list;
}

HidDeviceInfo unnamedMouse()
{
    HidDeviceInfo info;
    info.vendorId = SimulatedBackend::RECEIVER_VENDOR_ID;
    info.productId = SimulatedBackend::PRODUCT_ID;
    info.collections = SimulatedBackend::mouseCollections();
    return info;
}

} // namespace

class TestHomePage : public QObject
{
    Q_OBJECT
private slots:
    void listsDevices_data();
    void listsDevices();
    void burstOfEventsGivesOneReload();
    void storeFieldsRequestRefresh();
    void foreignDeviceDoesNotRefresh();
    void addDeviceReloadsAtOnceOnlyWhenGranted();
    void switchesLanguage();
    void namedCardOpensDevicePage();
    void unnamedCardDoesNothing();
    void cardRisesUnderPointer();
};

void TestHomePage::listsDevices_data()
{
    QTest::addColumn<SimulatedBackend::Mode>("mode");
    QTest::addColumn<QStringList>("cards");
    QTest::addColumn<QString>("count");
    QTest::newRow("cable") << SimulatedBackend::Mode::Cable
                           << QStringList{QStringLiteral("ZT460RX Gaming Mouse")}
                           << QStringLiteral("Found 1 devices");
    QTest::newRow("receiver") << SimulatedBackend::Mode::Receiver
                              << QStringList{QStringLiteral("USB DONGLE")}
                              << QStringLiteral("Found 1 devices");
    QTest::newRow("both") << SimulatedBackend::Mode::Both
                          << QStringList{QStringLiteral("ZT460RX Gaming Mouse"),
                                         QStringLiteral("USB DONGLE")}
                          << QStringLiteral("Found 2 devices");
}

void TestHomePage::listsDevices()
{
    QFETCH(SimulatedBackend::Mode, mode);
    QFETCH(QStringList, cards);
    QFETCH(QString, count);
    PageFixture pages(mode);
    QVERIFY(pages.openHome());
    QCOMPARE(titles(pages.home()), cards);
    QCOMPARE(pages.home()->countLabel()->text(), count);
    QVERIFY(!pages.home()->isBusy());
    QCOMPARE(pages.home()->addDeviceButton()->text(), QStringLiteral("Add new device"));
    QVERIFY(pages.home()->addDeviceButton()->isEnabled());
}

void TestHomePage::burstOfEventsGivesOneReload()
{
    PageFixture pages;
    QVERIFY(pages.openHome());
    HomePage *home = pages.home();
    QCOMPARE(home->refreshTimer()->interval(), 300);
    // The opening's second listing, 300 ms after the first.
    QTRY_COMPARE(home->refreshCounter(), 1);
    QVERIFY(!home->refreshTimer()->isActive());

    QSignalSpy loads(home, &HomePage::listLoaded);
    pages.backend.unplug(pages.backend.receiver());
    pages.backend.unplug(pages.backend.cable());
    pages.backend.plug(pages.backend.cable());
    // Each plug reaches the page twice (the system's event and the monitor's); none reloads yet.
    QTRY_VERIFY(home->refreshTimer()->isActive());
    QCOMPARE(loads.size(), 0);
    QCOMPARE(home->refreshCounter(), 1);

    QTRY_COMPARE(home->refreshCounter(), 2);
    QCOMPARE(loads.size(), 1);
    QVERIFY(!home->refreshTimer()->isActive());
    QCOMPARE(titles(home), QStringList{QStringLiteral("ZT460RX Gaming Mouse")});
    QCOMPARE(home->countLabel()->text(), QStringLiteral("Found 1 devices"));

    pages.backend.plug(pages.backend.receiver());
    QTRY_COMPARE(home->refreshCounter(), 3);
    QCOMPARE(home->cards().size(), 2);
}

void TestHomePage::storeFieldsRequestRefresh()
{
    PageFixture pages(SimulatedBackend::Mode::Cable);
    QVERIFY(pages.openHome());
    QTRY_COMPARE(pages.home()->refreshCounter(), 1);
    // A session in the same document changes deviceStatus and mouseStatus.
    QVERIFY(QCoro::waitFor(pages.home()->store()->connectMouse()));
    QVERIFY(pages.home()->refreshTimer()->isActive());
    QTRY_COMPARE(pages.home()->refreshCounter(), 2);
}

void TestHomePage::foreignDeviceDoesNotRefresh()
{
    PageFixture pages(SimulatedBackend::Mode::Cable);
    QVERIFY(pages.openHome());
    HomePage *home = pages.home();
    QTRY_COMPARE(home->refreshCounter(), 1);
    QSignalSpy removed(&pages.backend, &HidBackend::deviceRemoved);
    const HidDeviceInfo keyboard = pages.backend.plugKeyboard();
    pages.backend.removeForeignDevice(keyboard.id);
    QTRY_COMPARE(removed.size(), 1);
    QVERIFY(!home->refreshTimer()->isActive());
    QCOMPARE(home->refreshCounter(), 1);
}

void TestHomePage::addDeviceReloadsAtOnceOnlyWhenGranted()
{
    PageFixture pages(SimulatedBackend::Mode::Cable);
    QVERIFY(pages.openHome());
    QTRY_COMPARE(pages.home()->refreshCounter(), 1);
    HomePage *home = pages.home();

    QCoro::waitFor(home->addDevice());
    QCOMPARE(home->refreshCounter(), 2);
    QVERIFY(!home->isBusy());
    QCOMPARE(home->addDeviceButton()->text(), QStringLiteral("Add new device"));

    // Nothing to grant: the list stays as it is and does not reload.
    pages.backend.unplug(pages.backend.cable());
    QTRY_COMPARE(home->refreshCounter(), 3);
    QCoro::waitFor(home->addDevice());
    QCOMPARE(home->refreshCounter(), 3);
    QVERIFY(!home->isBusy());
    QVERIFY(home->addDeviceButton()->isEnabled());
}

void TestHomePage::switchesLanguage()
{
    PageFixture pages;
    QVERIFY(pages.openHome());
    HomePage *home = pages.home();
    QCOMPARE(home->languageButton()->findChild<QLabel *>()->text(), QStringLiteral("English"));
    const QList<QAction *> entries = home->languageMenu()->actions();
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries[0]->text(), QStringLiteral("English"));
    QCOMPARE(entries[1]->text(), QStringLiteral("Türkçe"));
    QVERIFY(entries[0]->isChecked());
    // The document told the tray its language when it started.
    QCOMPARE(pages.bridge.calls.size(), 1);
    QCOMPARE(pages.bridge.calls[0].first, QStringLiteral("update_tray_language"));
    QCOMPARE(pages.bridge.calls[0].second[QStringLiteral("lang")].toString(),
             QStringLiteral("en_US"));

    entries[1]->trigger();
    LanguageService *language = pages.document()->language();
    QCOMPARE(language->language(), QStringLiteral("tr_TR"));
    QCOMPARE(home->countLabel()->text(),
             language->t(QStringLiteral("findDevice"), {{QStringLiteral("count"), 2}}));
    QCOMPARE(home->countLabel()->text(), QStringLiteral("2 cihaz bulundu"));
    QCOMPARE(home->addDeviceButton()->text(), language->t(QStringLiteral("addDevice")));
    QVERIFY(home->addDeviceButton()->text() != QStringLiteral("Add new device"));
    QCOMPARE(home->languageButton()->findChild<QLabel *>()->text(), QStringLiteral("Türkçe"));
    QVERIFY(entries[1]->isChecked());
    QVERIFY(!entries[0]->isChecked());
    QCOMPARE(pages.storage.getItem(QStringLiteral("language")), QStringLiteral("tr_TR"));
    QCOMPARE(pages.bridge.calls.last().second[QStringLiteral("lang")].toString(),
             QStringLiteral("tr_TR"));

    // The next load starts in the chosen language.
    QPointer<HomePage> earlier = home;
    pages.host.reload();
    QTRY_VERIFY(earlier.isNull() && pages.home());
    QCOMPARE(pages.home()->languageButton()->findChild<QLabel *>()->text(),
             QStringLiteral("Türkçe"));
}

void TestHomePage::namedCardOpensDevicePage()
{
    PageFixture pages(SimulatedBackend::Mode::Receiver);
    QVERIFY(pages.openHome());
    QObject *document = pages.document();
    DeviceCard *card = pages.home()->cards().first();
    QVERIFY(card->isOpenable());
    QTest::mouseClick(card, Qt::LeftButton);
    QTRY_VERIFY(pages.device());
    QCOMPARE(pages.host.route().url, Router::detailUrl(QStringLiteral("USB DONGLE")));
    QCOMPARE(pages.device()->productName(), QStringLiteral("USB DONGLE"));
    // Opened within the same document, not by a reload.
    QCOMPARE(pages.document(), document);
    QVERIFY(pages.host.canGoBack());
}

void TestHomePage::unnamedCardDoesNothing()
{
    PageFixture pages(SimulatedBackend::Mode::Cable);
    QVERIFY(pages.openHome());
    pages.backend.addForeignDevice(unnamedMouse());
    QTRY_COMPARE(pages.home()->cards().size(), 2);
    DeviceCard *card = pages.home()->cards().last();
    QCOMPARE(card->title(), QStringLiteral("未知设备"));
    QVERIFY(!card->isOpenable());
    QSignalSpy opened(pages.home(), &HomePage::navigateRequested);
    QTest::mouseClick(card, Qt::LeftButton);
    QCOMPARE(opened.size(), 0);
    QCOMPARE(pages.host.route().page, Route::Page::Home);
}

void TestHomePage::cardRisesUnderPointer()
{
    PageFixture pages(SimulatedBackend::Mode::Cable);
    QVERIFY(pages.openHome());
    QPointer<DeviceCard> card = pages.home()->cards().first();
    // The opening's second listing finds the same device and keeps its card.
    QTRY_COMPARE(pages.home()->refreshCounter(), 1);
    QVERIFY(card);
    QCOMPARE(card->rise(), 0.0);
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), card->mapToGlobal(QPointF(10, 10)));
    QCoreApplication::sendEvent(card, &enter);
    QTRY_COMPARE(card->rise(), qreal(DeviceCard::RISE));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(card, &leave);
    QTRY_COMPARE(card->rise(), 0.0);
}

QTEST_MAIN(TestHomePage)
#include "test_home_page.moc"
