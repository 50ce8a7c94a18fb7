// SPDX-License-Identifier: GPL-3.0-or-later
// The home page over the simulated mouse: cards, the debounced refresh, the add-device block,
// the language menu and opening a device.
#include "assets/asset_store.h"
#include "i18n/language_service.h"
#include "state/state_store.h"
#include "tests/support/find_child.h"
#include "tests/support/page_fixture.h"
#include "ui/device_card.h"
#include "ui/focus_ring.h"
#include "ui/picture_loader.h"
#include "ui/primary_button.h"
#include "ui/router.h"
#include "ui/theme.h"

#include <QAccessible>
#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QMenu>
#include <QPixmapCache>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <optional>

using namespace zt;
using namespace zt::test;

namespace {

// Keeps the order of the cards, so comparing the result checks their order as well as their names.
QStringList titles(const HomePage *page)
{
    QStringList list;
    for (const DeviceCard *card : page->cards())
        list << card->title();
    return list;
}

/// Whether the focus ring's accent colour shows at `point` of `widget` as it is drawn now.
bool ringAt(QWidget *widget, QPoint point)
{
    // Grabbing renders the widget at once, so the answer does not depend on a pending repaint.
    const QImage image = widget->grab().toImage();
    // The point is in logical pixels and the image in device pixels: at a ratio of 1.5 the point
    // (2, 50) is read at (3, 75).
    const QColor seen = image.pixelColor(point * image.devicePixelRatio());
    const QColor ring = Theme::ACCENT_COLOR;
    // The differences of the three channels are added up, which leaves room for smoothed edges: 10
    // off in each gives 30 and passes, 20 off in two gives 40 and fails.
    return std::abs(seen.red() - ring.red()) + std::abs(seen.green() - ring.green()) +
               std::abs(seen.blue() - ring.blue()) <
           40;
}

/// Presses `key` on whatever has the focus, as a person would.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // A window must be active before this is called, or there is no focus widget to take the key.
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

// Carries the simulated mouse's ids and collections, so the page lists it, but sets no name. The
// tests use it for a card that cannot be opened.
HidDeviceInfo unnamedMouse()
{
    HidDeviceInfo info;
    info.vendorId = SimulatedBackend::RECEIVER_VENDOR_ID;
    info.productId = SimulatedBackend::PRODUCT_ID;
    info.collections = SimulatedBackend::mouseCollections();
    return info;
}

} // namespace

// Apart from the picture size test, the tests build their own PageFixture, open the home page and
// then act on the simulated backend or the widgets. The page lists its devices on opening and once
// more after the refresh delay, which brings refreshCounter to 1. Tests that count reloads wait
// for that value first; otherwise the opening's own second listing would be mistaken for the
// effect of their events. Tests of focus also wait for the host window to become active.
class TestHomePage : public QObject
{
    Q_OBJECT
private slots:
    void listsDevices_data();
    void listsDevices();
    void burstOfEventsGivesOneReload();
    void arrivalAfterADevicePageReloadsOnce();
    void storeFieldsRequestRefresh();
    void foreignDeviceDoesNotRefresh();
    void addDeviceReloadsAtOnceOnlyWhenGranted();
    void switchesLanguage();
    void namedCardOpensDevicePage();
    void unnamedCardDoesNothing();
    void cardRisesUnderPointer();
    void tabGoesThroughHeaderButtonsAndCards();
    void ringShowsOnlyForKeyboardFocus();
    void arrowKeysMoveBetweenCards_data();
    void arrowKeysMoveBetweenCards();
    void enterOrSpaceOpensCard_data();
    void enterOrSpaceOpensCard();
    void focusStaysWithItsDeviceWhenCardsChange();
    void cardsAreNamedForScreenReaders();
    void cardPictureSuitsThePixelRatio_data();
    void cardPictureSuitsThePixelRatio();
    void cardsShowThePictureInTheFirstFrame();
    void firstFrameHasNoScrollBarWhereTheCardsFit();
};

void TestHomePage::listsDevices_data()
{
    QTest::addColumn<SimulatedBackend::Mode>("mode");
    QTest::addColumn<QStringList>("cards");
    QTest::addColumn<QString>("count");
    QTest::newRow("cable") << SimulatedBackend::Mode::Cable
                           << QStringList{QStringLiteral("ZT460RX Gaming Mouse")}
                           << QStringLiteral("Found 1 device");
    QTest::newRow("receiver") << SimulatedBackend::Mode::Receiver
                              << QStringList{QStringLiteral("USB DONGLE")}
                              << QStringLiteral("Found 1 device");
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
    // The checks below read the page without waiting, so they count on the first list being
    // complete when openHome returns.
    QVERIFY(pages.openHome());
    QCOMPARE(titles(pages.home()), cards);
    QCOMPARE(child<QLabel>(pages.home(), "countLabel")->text(), count);
    QVERIFY(!pages.home()->isBusy());
    QCOMPARE(child<PrimaryButton>(pages.home(), "addDeviceButton")->text(),
             QStringLiteral("Add new device"));
    QVERIFY(child<PrimaryButton>(pages.home(), "addDeviceButton")->isEnabled());
}

void TestHomePage::burstOfEventsGivesOneReload()
{
    PageFixture pages;
    QVERIFY(pages.openHome());
    HomePage *home = pages.home();
    QCOMPARE(child<QTimer>(home, "refreshTimer")->interval(), 300);
    // The opening's second listing, 300 ms after the first.
    QTRY_COMPARE(home->refreshCounter(), 1);
    // With the timer at rest, its next start can only come from the events sent below.
    QVERIFY(!child<QTimer>(home, "refreshTimer")->isActive());

    // Made after both listings of the opening, so it counts only what the burst causes.
    QSignalSpy loads(home, &HomePage::listLoaded);
    // The cable goes and comes back while the receiver stays away, so the single reload must end
    // with the cable's card alone. A listing made after the first event would have shown the cable
    // instead of the final state only by chance.
    pages.backend.unplug(pages.backend.receiver());
    pages.backend.unplug(pages.backend.cable());
    pages.backend.plug(pages.backend.cable());
    // Three events within the delay: none reloads yet.
    QTRY_VERIFY(child<QTimer>(home, "refreshTimer")->isActive());
    // This and the next check must be reached within the 300 ms of the timer; they show that the
    // events only started it.
    QCOMPARE(loads.size(), 0);
    QCOMPARE(home->refreshCounter(), 1);

    QTRY_COMPARE(home->refreshCounter(), 2);
    // The counter going up by one is not enough: the finished loads are counted too, so a second
    // load beside the refresh would be noticed.
    QCOMPARE(loads.size(), 1);
    QVERIFY(!child<QTimer>(home, "refreshTimer")->isActive());
    QCOMPARE(titles(home), QStringList{QStringLiteral("ZT460RX Gaming Mouse")});
    QCOMPARE(child<QLabel>(home, "countLabel")->text(), QStringLiteral("Found 1 device"));

    // A single event after the burst has to start the delay again and bring the counter to 3.
    pages.backend.plug(pages.backend.receiver());
    QTRY_COMPARE(home->refreshCounter(), 3);
    QCOMPARE(home->cards().size(), 2);
}

void TestHomePage::arrivalAfterADevicePageReloadsOnce()
{
    // The page hears the mouse through the document's monitor alone, which the device page
    // also started and stopped before the page came back.
    PageFixture pages;
    SimulatedMouse *cable = pages.backend.cable();
    // Taken out before the page opens, so the only card is the receiver's, and plugging the cable
    // in later is a real arrival.
    pages.backend.unplug(cable);
    QVERIFY(pages.openHome());
    QTest::mouseClick(pages.home()->cards().first(), Qt::LeftButton);
    QTRY_VERIFY(pages.device());
    QVERIFY(pages.host.back());
    QTRY_VERIFY(pages.home());
    // Fetched only after the way back, since opening the device page replaced the earlier home
    // page. The counter of this page starts anew and reaches 1 with its own second listing.
    HomePage *home = pages.home();
    QTRY_COMPARE(home->refreshCounter(), 1);
    // A listing still running would add its own signal to the spy made next.
    QTRY_VERIFY(!home->isBusy());

    QSignalSpy loads(home, &HomePage::listLoaded);
    pages.backend.plug(cable);
    // One load for one arrival: if the monitor had been left with a second listener by the visit
    // to the device page, the counts here would be higher.
    QTRY_COMPARE(loads.size(), 1);
    QCOMPARE(home->refreshCounter(), 2);
    QCOMPARE(titles(home),
             (QStringList{QStringLiteral("ZT460RX Gaming Mouse"), QStringLiteral("USB DONGLE")}));
    QCOMPARE(child<QLabel>(home, "countLabel")->text(), QStringLiteral("Found 2 devices"));
    // Nothing else was waiting to reload it a second time.
    QVERIFY(!child<QTimer>(home, "refreshTimer")->isActive());
}

// No device is plugged or unplugged here, so the refresh can only come from the store's changed
// fields.
void TestHomePage::storeFieldsRequestRefresh()
{
    PageFixture pages(SimulatedBackend::Mode::Cable);
    QVERIFY(pages.openHome());
    QTRY_COMPARE(pages.home()->refreshCounter(), 1);
    // A session in the same document changes deviceStatus and mouseStatus.
    QVERIFY(QCoro::waitFor(pages.home()->store()->connectMouse()));
    // Checked directly after the connection and before the event loop runs on, while the delay has
    // not yet passed.
    QVERIFY(child<QTimer>(pages.home(), "refreshTimer")->isActive());
    QTRY_COMPARE(pages.home()->refreshCounter(), 2);
}

void TestHomePage::foreignDeviceDoesNotRefresh()
{
    PageFixture pages(SimulatedBackend::Mode::Cable);
    QVERIFY(pages.openHome());
    HomePage *home = pages.home();
    QTRY_COMPARE(home->refreshCounter(), 1);
    // An absent refresh proves something only once the removal has been reported, so the test
    // waits for this signal before looking at the timer.
    QSignalSpy removed(&pages.backend, &HidBackend::deviceRemoved);
    const HidDeviceInfo keyboard = pages.backend.plugKeyboard();
    pages.backend.removeForeignDevice(keyboard.id);
    QTRY_COMPARE(removed.size(), 1);
    QVERIFY(!child<QTimer>(home, "refreshTimer")->isActive());
    QCOMPARE(home->refreshCounter(), 1);
}

// Adding a device must skip the refresh delay when a mouse is granted, and must leave the list
// alone when there is none to grant.
void TestHomePage::addDeviceReloadsAtOnceOnlyWhenGranted()
{
    PageFixture pages(SimulatedBackend::Mode::Cable);
    QVERIFY(pages.openHome());
    QTRY_COMPARE(pages.home()->refreshCounter(), 1);
    HomePage *home = pages.home();

    // waitFor runs the event loop until the coroutine ends. The counter is then compared without
    // further waiting, since the reload belongs to the call itself.
    QCoro::waitFor(home->addDevice());
    QCOMPARE(home->refreshCounter(), 2);
    QVERIFY(!home->isBusy());
    QCOMPARE(child<PrimaryButton>(home, "addDeviceButton")->text(),
             QStringLiteral("Add new device"));

    // Nothing to grant: the list stays as it is and does not reload.
    pages.backend.unplug(pages.backend.cable());
    // The unplugging causes a delayed reload of its own. It is waited for here, so that an
    // unchanged 3 after the next call speaks for addDevice alone.
    QTRY_COMPARE(home->refreshCounter(), 3);
    QCoro::waitFor(home->addDevice());
    QCOMPARE(home->refreshCounter(), 3);
    QVERIFY(!home->isBusy());
    QVERIFY(child<PrimaryButton>(home, "addDeviceButton")->isEnabled());
}

// Follows one choice in the menu through the texts on the page, the check marks, the storage and
// the tray, then reloads to see that the choice was kept.
void TestHomePage::switchesLanguage()
{
    PageFixture pages;
    QVERIFY(pages.openHome());
    HomePage *home = pages.home();
    QCOMPARE(child<QPushButton>(home, "languageButton")->findChild<QLabel *>()->text(),
             QStringLiteral("English"));
    // The entries are used by position below: 0 is English, 1 is Turkish.
    const QList<QAction *> entries = child<QMenu>(home, "languageMenu")->actions();
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries[0]->text(), QStringLiteral("English"));
    QCOMPARE(entries[1]->text(), QStringLiteral("Türkçe"));
    QVERIFY(entries[0]->isChecked());
    // The document told the tray its language when it started.
    QCOMPARE(pages.bridge.calls.size(), 1);
    QCOMPARE(pages.bridge.calls[0].first, QStringLiteral("update_tray_language"));
    QCOMPARE(pages.bridge.calls[0].second[QStringLiteral("lang")].toString(),
             QStringLiteral("en_US"));

    // The checks after this do not wait, so the page has to take over the new texts while the
    // action is being triggered.
    entries[1]->trigger();
    LanguageService *language = pages.document()->language();
    QCOMPARE(language->language(), QStringLiteral("tr_TR"));
    QCOMPARE(child<QLabel>(home, "countLabel")->text(),
             language->t(QStringLiteral("findDevice"), {{QStringLiteral("count"), 2}}));
    // The check before compares with the language service and would also pass if the service gave
    // back a wrong text to both; the literal pins the actual wording and the count.
    QCOMPARE(child<QLabel>(home, "countLabel")->text(), QStringLiteral("2 cihaz bulundu"));
    QCOMPARE(child<PrimaryButton>(home, "addDeviceButton")->text(),
             language->t(QStringLiteral("addDevice")));
    QVERIFY(child<PrimaryButton>(home, "addDeviceButton")->text() !=
            QStringLiteral("Add new device"));
    QCOMPARE(child<QPushButton>(home, "languageButton")->findChild<QLabel *>()->text(),
             QStringLiteral("Türkçe"));
    QVERIFY(entries[1]->isChecked());
    QVERIFY(!entries[0]->isChecked());
    QCOMPARE(pages.storage.getItem(QStringLiteral("language")), QStringLiteral("tr_TR"));
    QCOMPARE(pages.bridge.calls.last().second[QStringLiteral("lang")].toString(),
             QStringLiteral("tr_TR"));

    // The next load starts in the chosen language.
    QPointer<HomePage> earlier = home;
    // The reload replaces the page, so the test waits until the old one is deleted, which clears
    // the QPointer, and a new one stands in its place. Looking at once could still read the old
    // page's button.
    pages.host.reload();
    QTRY_VERIFY(earlier.isNull() && pages.home());
    QCOMPARE(child<QPushButton>(pages.home(), "languageButton")->findChild<QLabel *>()->text(),
             QStringLiteral("Türkçe"));
}

void TestHomePage::namedCardOpensDevicePage()
{
    PageFixture pages(SimulatedBackend::Mode::Receiver);
    QVERIFY(pages.openHome());
    // Kept only to compare the address: a reload would make another document.
    QObject *document = pages.document();
    DeviceCard *card = pages.home()->cards().first();
    QVERIFY(card->isOpenable());
    QTest::mouseClick(card, Qt::LeftButton);
    QTRY_VERIFY(pages.device());
    QCOMPARE(pages.host.route().url, Router::detailUrl(QStringLiteral("USB DONGLE")));
    // The name goes from the card through the route's address to the device page, so both ends are
    // compared with it.
    QCOMPARE(pages.device()->productName(), QStringLiteral("USB DONGLE"));
    // Opened within the same document, not by a reload.
    QCOMPARE(pages.document(), document);
    QVERIFY(pages.host.canGoBack());
}

// A click on a card without a name must neither ask for navigation nor change the route.
void TestHomePage::unnamedCardDoesNothing()
{
    PageFixture pages(SimulatedBackend::Mode::Cable);
    QVERIFY(pages.openHome());
    pages.backend.addForeignDevice(unnamedMouse());
    QTRY_COMPARE(pages.home()->cards().size(), 2);
    // The nameless device is listed after the cable's mouse, so its card is the last.
    DeviceCard *card = pages.home()->cards().last();
    QCOMPARE(card->title(), QStringLiteral("未知设备"));
    QVERIFY(!card->isOpenable());
    // The request is watched as well as the route, because a request that leads nowhere would
    // leave the route as it was.
    QSignalSpy opened(pages.home(), &HomePage::navigateRequested);
    QTest::mouseClick(card, Qt::LeftButton);
    QCOMPARE(opened.size(), 0);
    QCOMPARE(pages.host.route().page, Route::Page::Home);
}

void TestHomePage::cardRisesUnderPointer()
{
    PageFixture pages(SimulatedBackend::Mode::Cable);
    QVERIFY(pages.openHome());
    // A QPointer becomes null when its card is deleted, so the check after the second listing
    // shows whether the card was kept or made anew.
    QPointer<DeviceCard> card = pages.home()->cards().first();
    // The opening's second listing finds the same device and keeps its card.
    QTRY_COMPARE(pages.home()->refreshCounter(), 1);
    QVERIFY(card);
    QCOMPARE(card->rise(), 0.0);
    // The event is sent by hand, so the result does not hang on where the real pointer stands. Its
    // three points are the local, the window's and the global position.
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), card->mapToGlobal(QPointF(10, 10)));
    QCoreApplication::sendEvent(card, &enter);
    // Waited for, not compared at once, so the card may reach its full height gradually; the way
    // down is treated the same.
    QTRY_COMPARE(card->rise(), qreal(DeviceCard::RISE));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(card, &leave);
    QTRY_COMPARE(card->rise(), 0.0);
}

// Walks the tab order forwards and backwards through the header's buttons and then the cards, as
// listed in `order`.
void TestHomePage::tabGoesThroughHeaderButtonsAndCards()
{
    PageFixture pages(SimulatedBackend::Mode::Both);
    QVERIFY(pages.openHome());
    QVERIFY(QTest::qWaitForWindowActive(&pages.host));
    HomePage *home = pages.home();
    const QList<QWidget *> order{child<QPushButton>(home, "languageButton"),
                                 child<PrimaryButton>(home, "addDeviceButton"), home->cards()[0],
                                 home->cards()[1]};
    order.first()->setFocus(Qt::TabFocusReason);
    // Starts at 1 because the first widget got its focus directly above, not by a key.
    for (int i = 1; i < order.size(); ++i) {
        press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), order[i]);
        QVERIFY(FocusRing::isShown(order[i]));
    }
    // The focus is on the last widget, index 3, so the way back checks 2, 1 and 0.
    for (int i = int(order.size()) - 2; i >= 0; --i) {
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), order[i]);
    }
}

void TestHomePage::ringShowsOnlyForKeyboardFocus()
{
    PageFixture pages(SimulatedBackend::Mode::Cable);
    QVERIFY(pages.openHome());
    QVERIFY(QTest::qWaitForWindowActive(&pages.host));
    DeviceCard *card = pages.home()->cards().first();
    // A point 2 px inside the left edge at half height, where the ring's line runs straight and no
    // corner rounding matters.
    const QPoint leftEdge(2, card->height() / 2);
    // Without focus the colour must be absent here, or the later checks for the ring would pass
    // for a wrong reason.
    QVERIFY(!ringAt(card, leftEdge));
    card->setFocus(Qt::MouseFocusReason);
    QVERIFY(!FocusRing::isShown(card));
    QVERIFY(!ringAt(card, leftEdge));
    // The focus goes to the widget before the card in the tab order, by a mouse reason, so that
    // the Tab that follows is the only keyboard step.
    child<PrimaryButton>(pages.home(), "addDeviceButton")->setFocus(Qt::MouseFocusReason);
    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), card);
    QVERIFY(ringAt(card, leftEdge));
    // Another window taking the focus for a while leaves the ring for its return.
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QVERIFY(!card->hasFocus());
    pages.host.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&pages.host));
    QCOMPARE(QApplication::focusWidget(), card);
    QVERIFY(ringAt(card, leftEdge));
    // The ring has to leave the card when the keyboard's focus goes elsewhere, unlike when the
    // whole window merely loses activation.
    child<PrimaryButton>(pages.home(), "addDeviceButton")->setFocus(Qt::TabFocusReason);
    QVERIFY(!ringAt(card, leftEdge));
}

void TestHomePage::arrowKeysMoveBetweenCards_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    // 1530 px hold both cards in one row; 500 px one card in each row.
    QTest::newRow("right") << 1530 << Qt::Key_Right << 0 << 1;
    QTest::newRow("left") << 1530 << Qt::Key_Left << 1 << 0;
    QTest::newRow("left of the first stays") << 1530 << Qt::Key_Left << 0 << 0;
    QTest::newRow("right of the last stays") << 1530 << Qt::Key_Right << 1 << 1;
    QTest::newRow("down in one row stays") << 1530 << Qt::Key_Down << 0 << 0;
    QTest::newRow("down a row") << 500 << Qt::Key_Down << 0 << 1;
    QTest::newRow("up a row") << 500 << Qt::Key_Up << 1 << 0;
    QTest::newRow("right wraps to the next row") << 500 << Qt::Key_Right << 0 << 1;
}

void TestHomePage::arrowKeysMoveBetweenCards()
{
    QFETCH(int, width);
    QFETCH(Qt::Key, key);
    QFETCH(int, from);
    QFETCH(int, to);
    PageFixture pages(SimulatedBackend::Mode::Both);
    // Resized before the page opens, so the cards are laid out for this width from the start.
    pages.host.resize(width, 865);
    QVERIFY(pages.openHome());
    QVERIFY(QTest::qWaitForWindowActive(&pages.host));
    const QList<DeviceCard *> cards = pages.home()->cards();
    QCOMPARE(cards.size(), 2);
    // Guards the meaning of the rows: both cards share a y at 1530 px and do not at 500 px. If the
    // layout changed, this fails first instead of a puzzling arrow check.
    QCOMPARE(cards[0]->y() == cards[1]->y(), width == 1530);
    cards[from]->setFocus(Qt::TabFocusReason);
    press(key);
    QCOMPARE(QApplication::focusWidget(), cards[to]);
    // Holds also in the rows where the focus stays, as with Left on the first card: the key must
    // not take the ring away.
    QVERIFY(FocusRing::isShown(cards[to]));
}

void TestHomePage::enterOrSpaceOpensCard_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("Enter") << Qt::Key_Return << Qt::KeyboardModifiers();
    // Qt reports the keypad's Enter with KeypadModifier set, so a card that accepts only keys
    // without modifiers would miss it.
    QTest::newRow("keypad Enter") << Qt::Key_Enter << Qt::KeyboardModifiers(Qt::KeypadModifier);
    QTest::newRow("Space") << Qt::Key_Space << Qt::KeyboardModifiers();
}

void TestHomePage::enterOrSpaceOpensCard()
{
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    PageFixture pages(SimulatedBackend::Mode::Both);
    QVERIFY(pages.openHome());
    QVERIFY(QTest::qWaitForWindowActive(&pages.host));
    // The second card is used, so a page that opened the first one whatever had the focus would
    // fail.
    DeviceCard *card = pages.home()->cards()[1];
    // Copied before the key is pressed, because the card goes with the home page when the device
    // page opens.
    const QString name = card->productName();
    card->setFocus(Qt::TabFocusReason);
    press(key, modifiers);
    QTRY_VERIFY(pages.device());
    QCOMPARE(pages.device()->productName(), name);
    QVERIFY(pages.host.canGoBack());
}

void TestHomePage::focusStaysWithItsDeviceWhenCardsChange()
{
    PageFixture pages(SimulatedBackend::Mode::Both);
    QVERIFY(pages.openHome());
    QVERIFY(QTest::qWaitForWindowActive(&pages.host));
    HomePage *home = pages.home();
    // The opening's second listing is let through first, so the only change of cards during the
    // test is the one made below.
    QTRY_COMPARE(home->refreshCounter(), 1);
    home->cards()[1]->setFocus(Qt::TabFocusReason);
    // The name, not the card, is remembered: the card is replaced and its pointer must not be used
    // afterwards.
    const QString focused = home->cards()[1]->productName();
    // The first card goes; the focused one is made anew in its place.
    pages.backend.unplug(pages.backend.cable());
    QTRY_COMPARE(home->cards().size(), 1);
    DeviceCard *card = home->cards().first();
    QCOMPARE(card->productName(), focused);
    // The focus follows the device from index 1 to index 0, and the ring comes with it, so the
    // keyboard user does not lose the place.
    QCOMPARE(QApplication::focusWidget(), card);
    QVERIFY(FocusRing::isShown(card));
}

void TestHomePage::cardsAreNamedForScreenReaders()
{
    PageFixture pages(SimulatedBackend::Mode::Cable);
    QVERIFY(pages.openHome());
    pages.backend.addForeignDevice(unnamedMouse());
    QTRY_COMPARE(pages.home()->cards().size(), 2);
    const QStringList names{QStringLiteral("ZT460RX Gaming Mouse"), DeviceCard::UNKNOWN_NAME};
    // The names are in the order of the cards: the cable's mouse first, then the nameless one,
    // which a screen reader hears under the same replacement name as on the card.
    for (int i = 0; i < names.size(); ++i) {
        QAccessibleInterface *card =
            QAccessible::queryAccessibleInterface(pages.home()->cards()[i]);
        QVERIFY(card);
        QCOMPARE(card->role(), QAccessible::Button);
        QCOMPARE(card->text(QAccessible::Name), names[i]);
        QVERIFY(card->state().focusable);
    }
    // The visible text sits in a label inside the button, so the button itself has to report the
    // language as its name.
    QAccessibleInterface *language =
        QAccessible::queryAccessibleInterface(child<QPushButton>(pages.home(), "languageButton"));
    QCOMPARE(language->text(QAccessible::Name), QStringLiteral("English"));
}

// `drawnFor` is the ratio whose picture is expected: the smallest of 1, 1.5 and 2 that is not
// below the screen's, and 2 for anything larger. So 1.25 takes 1.5, and 3 falls back to 2.
void TestHomePage::cardPictureSuitsThePixelRatio_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<qreal>("drawnFor");
    QTest::newRow("100 %") << 1.0 << 1.0;
    QTest::newRow("125 % takes the larger picture") << 1.25 << 1.5;
    QTest::newRow("150 %") << 1.5 << 1.5;
    QTest::newRow("175 %") << 1.75 << 2.0;
    QTest::newRow("200 %") << 2.0 << 2.0;
    QTest::newRow("300 % takes the largest there is") << 3.0 << 2.0;
}

void TestHomePage::cardPictureSuitsThePixelRatio()
{
    QFETCH(qreal, ratio);
    QFETCH(qreal, drawnFor);
    // The path and the size are found without a page, so no window or screen of the given ratio is
    // needed.
    const AssetStore assets;
    const QString path = HomePage::cardPicturePath(ratio);
    const QSize size = PictureLoader::sizeOf(assets, path);
    QCOMPARE(size.width(), qRound(DeviceCard::PICTURE_WIDTH * drawnFor));
    // Every size is the same drawing: the cards' height does not depend on the ratio.
    const QSize plain = PictureLoader::sizeOf(assets, HomePage::cardPicturePath(1));
    // Dividing by the ratio brings the height back to logical pixels. A picture drawn for 2 that
    // is 300 high has to match a plain one of 150.
    QCOMPARE(qRound(size.height() / drawnFor), plain.height());
}

void TestHomePage::cardsShowThePictureInTheFirstFrame()
{
    QPixmapCache::clear(); // the page decodes the product picture afresh
    PageFixture pages(SimulatedBackend::Mode::Cable);
    // Looked at as the page is put in place, before any event could bring a picture later.
    bool pictureAtOnce = false;
    // Connected before the page opens, or the first change would be missed. The signal can come
    // without a home page in place, so that case gives an empty list.
    connect(&pages.host, &PageHost::pageChanged, this, [&] {
        const QList<DeviceCard *> cards =
            pages.home() ? pages.home()->cards() : QList<DeviceCard *>{};
        pictureAtOnce = !cards.isEmpty() && cards.first()->hasPicture();
    });
    QVERIFY(pages.openHome());
    QVERIFY(pictureAtOnce);
    const QSize picture = PictureLoader::sizeOf(
        pages.document()->assets(), HomePage::cardPicturePath(pages.home()->devicePixelRatioF()));
    // Also keeps the division by the picture's width below from dividing by zero.
    QVERIFY(!picture.isEmpty());
    // From the outside in: room for the rise, padding above and below, the name, the gap and the
    // picture scaled to PICTURE_WIDTH. A picture twice as wide as high adds half of PICTURE_WIDTH.
    // The height is thus right only if the picture's proportions were known when the card was laid
    // out.
    QCOMPARE(pages.home()->cards().first()->height(),
             DeviceCard::RISE + 2 * DeviceCard::PADDING + DeviceCard::NAME_HEIGHT +
                 DeviceCard::GAP +
                 qRound(DeviceCard::PICTURE_WIDTH * picture.height() / qreal(picture.width())));
}

namespace {

/// Notes whether the home page's card area showed a scroll bar when the page first painted.
class FirstPaintWatch : public QObject
{
public:
    // Empty until the first paint. That both keeps later paints from overwriting the answer and
    // lets the test wait for it.
    std::optional<bool> scrollBarShown;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A filter sees the event before the widget does, so the state noted is the one the first
        // frame is drawn with.
        if (event->type() == QEvent::Paint && !scrollBarShown) {
            auto *scroll = child<QScrollArea>(static_cast<QWidget *>(watched), "homeScroll");
            scrollBarShown = scroll && scroll->verticalScrollBar()->isVisible();
        }
        // The event is passed on, so the page paints as it would without the watch.
        return false;
    }
};

} // namespace

// Two cards fit the window: no scroll bar in the first frame that goes a moment later.
void TestHomePage::firstFrameHasNoScrollBarWhereTheCardsFit()
{
    PageFixture pages(SimulatedBackend::Mode::Both);
    FirstPaintWatch watch;
    // The filter is installed as the page is put in place; after openHome returned, the first
    // paint could already be over.
    connect(&pages.host, &PageHost::pageChanged, this, [&] {
        if (pages.home())
            pages.home()->installEventFilter(&watch);
    });
    QVERIFY(pages.openHome());
    QTRY_VERIFY(watch.scrollBarShown.has_value());
    QCOMPARE(pages.home()->cards().size(), 2);
    QVERIFY(!*watch.scrollBarShown);
    // Checked once more after the first frame, so a bar that appears later is noticed too.
    QVERIFY(!child<QScrollArea>(pages.home(), "homeScroll")->verticalScrollBar()->isVisible());
}

QTEST_MAIN(TestHomePage)
#include "test_home_page.moc"
