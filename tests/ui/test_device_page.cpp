// SPDX-License-Identifier: GPL-3.0-or-later
// The device page frame over the simulated mouse: opening through the page's own session, the
// blank page while waiting, the frame and its tabs, the registered panels, the connection mode,
// arrivals, removals and the host query.
#include "i18n/language_service.h"
#include "protocol/mouse_device.h"
#include "state/state_store.h"
#include "tests/support/find_child.h"
#include "tests/support/page_fixture.h"
#include "ui/device_card.h"
#include "ui/focus_ring.h"
#include "ui/router.h"
#include "ui/tab_frame.h"
#include "ui/theme.h"
#include "ui/toast.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace zt;
using namespace zt::test;

namespace {

// Checks the device page inside a page host, with a simulated mouse behind it. Each test builds
// its own PageFixture, brings up a page, waits for it to open, and compares widgets, the page's
// state store or the commands the mouse received. Opening has two milestones that are waited for
// separately: the frame being shown and isOpening() turning false. Going back needs an earlier
// page in the history, so tests that go back open the home page first. A page and its store are
// destroyed when the host moves on, so pointers kept across a navigation are QPointers where their
// end is checked.
const QString CableName = QStringLiteral("ZT460RX Gaming Mouse");
const QString DongleName = QStringLiteral("USB DONGLE");

// True once the page exists and its attempt to open has ended, whether or not a mouse was found.
// An unknown name also gets here, with the frame still hidden, so tests that need the frame check
// isFrameShown() as well.
bool opened(const PageFixture &pages)
{
    return pages.device() && !pages.device()->isOpening();
}

// A second device object with the mouse's collections: it qualifies, so the page heeds it.
HidDeviceInfo unnamedMouse()
{
    // The fields not set here keep their defaults. The vendor is the receiver's, yet the tests
    // expect the cable's mouse to be opened after this arrival: the event sets off a connection
    // but doesn't choose the device.
    HidDeviceInfo info;
    info.vendorId = SimulatedBackend::RECEIVER_VENDOR_ID;
    info.productId = SimulatedBackend::PRODUCT_ID;
    info.collections = SimulatedBackend::mouseCollections();
    return info;
}

// Gives null while the listing has no such card, which lets eachPageOpensAFreshStore poll it until
// the receiver's card appears.
DeviceCard *cardOf(const HomePage *home, const QString &name)
{
    for (DeviceCard *card : home->cards())
        if (card->productName() == name)
            return card;
    return nullptr;
}

/// Presses `key` on whatever has the focus, as a person would.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // The target is looked up at each call, so when one key moves the focus, the next press goes
    // to the newly focused widget, as tabRowIsOneStopOfTheTabKey needs.
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

/// The device page opened from the home page, so that going back has somewhere to go, in an
/// active window that takes the keys.
DevicePage *openFromHome(PageFixture &pages)
{
    if (!pages.openHome())
        return nullptr;
    // navigate() stays in the current document and adds to its history; that entry is what a later
    // back returns to.
    pages.host.navigate(Router::detailUrl(CableName));
    // Both waits are needed before keys are pressed: the frame must be there to take the focus,
    // and QApplication::focusWidget() is null while no window of the program is active. A time-out
    // gives null, so callers verify the result first.
    if (!QTest::qWaitFor([&] { return pages.device() && pages.device()->isFrameShown(); }) ||
        !QTest::qWaitForWindowActive(&pages.host))
        return nullptr;
    return pages.device();
}

/// What a registered panel factory was given.
struct Made
{
    // Turns null when the widget is deleted, which is how registeredPanelsFillTheirPlaces sees
    // that a panel went with its page.
    QPointer<QWidget> widget;
    PanelContext context{};
};

// Builds a factory that makes an empty named widget and copies the context it was given into
// `made`. A second call would overwrite the first record, so one Made serves one panel of one
// page.
PanelFactory recordingFactory(const QString &name, Made *made)
{
    return [name, made](const PanelContext &context) {
        // Having the page as parent keeps the widget from being a window of its own and ties its
        // lifetime to the page until it is put in its place.
        auto *widget = new QWidget(context.page);
        widget->setObjectName(name);
        *made = {widget, context};
        return widget;
    };
}

} // namespace

// Qt Test runs the private slots in the order declared. A slot named after a test with _data added
// supplies that test's rows and isn't run as a test itself. There is no init or cleanup slot: the
// state a test needs comes from the fixture it makes, so tests don't depend on each other.
class TestDevicePage : public QObject
{
    Q_OBJECT
private slots:
    void showsFrameOnceSessionOpened();
    void tabsSelectAndTellStore();
    void registeredPanelsFillTheirPlaces();
    void eachPageOpensAFreshStore();
    void leavingWhileOpeningDropsItsSession();
    void foreignDeviceChangesNothing();
    void showsConnectionMode_data();
    void showsConnectionMode();
    void unknownNameStaysBlankUntilArrival();
    void removalGoesHomeByFullReload_data();
    void removalGoesHomeByFullReload();
    void backGoesToHomePage();
    void followsLanguage();
    void permissionFailureNamesTheFix();
    void shortcutsChangeTab_data();
    void shortcutsChangeTab();
    void arrowKeysMoveAlongTabRow_data();
    void arrowKeysMoveAlongTabRow();
    void tabRowIsOneStopOfTheTabKey();
    void tabRingShowsOnlyForKeyboardFocus();
    void keysGoBack_data();
    void keysGoBack();
    void keysOfAnOverlayStayThere();
    void tabsAreNamedForScreenReaders();
};

// Follows one opening from the blank page to the filled frame. The order of the checks matters:
// those before the first wait for the frame hold only while the session is still opening.
void TestDevicePage::showsFrameOnceSessionOpened()
{
    PageFixture pages;
    pages.host.load(Router::detailUrl(CableName));
    QTRY_VERIFY(pages.device());
    DevicePage *page = pages.device();
    // Until the session has opened the device, only the page colour shows.
    QVERIFY(!page->isFrameShown());
    QVERIFY(!pages.host.isPictureVisible());
    // Asked this early, the query answers from starting values, among them a battery of 100 that
    // no report has given.
    QCOMPARE((QCoro::waitFor(page->getBatteryAndWired())), (HostDeviceState{100, 1, 0, 0}));
    // The frame comes before the mode is read: until then it reads as the receiver's.
    QString firstModeLabel;
    // The label is read inside the signal because the mode may arrive before the next poll of the
    // wait below; read after that wait, it could already say "Wired".
    connect(page, &DevicePage::frameShownChanged, this,
            [&] { firstModeLabel = child<QLabel>(page, "modeLabel")->text(); });

    QTRY_VERIFY(page->isFrameShown());
    QCOMPARE(firstModeLabel, QStringLiteral("2.4G"));
    QVERIFY(pages.host.isPictureVisible());
    StateStore *store = page->store();
    // The name and the mode may come later than the frame, so they are polled rather than compared
    // once.
    QTRY_COMPARE(store->deviceName(), CableName);
    QTRY_COMPARE(child<QLabel>(page, "modeLabel")->text(), QStringLiteral("Wired"));
    QCOMPARE(child<QLabel>(page, "deviceTitle")->text(), QStringLiteral("ZT460RX"));
    QCOMPARE(child<QToolButton>(page, "backButton")->text(), QStringLiteral("My device"));
    // The side panel asked for the device's configurations.
    QTRY_VERIFY(!store->profile()->profiles().isEmpty());
    // Lets the session end before the fixture is torn down.
    QTRY_VERIFY(!page->isOpening());
}

void TestDevicePage::tabsSelectAndTellStore()
{
    PageFixture pages(SimulatedBackend::Mode::Cable);
    QVERIFY(pages.openDevice());
    TabFrame *tabs = pages.device()->tabFrame();
    StateStore *store = pages.store();

    // The loop pairs these with TabFrame::tabs() by position, so the order must match, and a fifth
    // tab without a label here would index past the end of the list.
    const QStringList labels{QStringLiteral("Key remapping"), QStringLiteral("DPI"),
                             QStringLiteral("Performance"), QStringLiteral("Others")};
    for (int i = 0; i < TabFrame::tabs().size(); ++i)
        QCOMPARE(tabs->tabButton(TabFrame::tabs()[i].key)->text(), labels[i]);
    QCOMPARE(tabs->currentKey(), TabKey::MouseKey);
    QVERIFY(tabs->tabButton(TabKey::MouseKey)->isChecked());
    // The store has its own words for tabs: its "home" is the first tab, MouseKey, not the home
    // page.
    QCOMPARE(store->currentTab(), QStringLiteral("home"));

    // Kept for a comparison after the switch: changing the tab must hide this panel, not replace
    // it with a new one.
    QWidget *keysPanel = tabs->panel(TabKey::MouseKey);
    QTest::mouseClick(tabs->tabButton(TabKey::MouseDpi), Qt::LeftButton);
    QCOMPARE(tabs->currentKey(), TabKey::MouseDpi);
    QCOMPARE(store->currentTab(), QStringLiteral("mousedpi"));
    QVERIFY(tabs->panel(TabKey::MouseDpi)->isVisible());
    QVERIFY(!keysPanel->isVisible());
    QVERIFY(!tabs->tabButton(TabKey::MouseKey)->isChecked());
    // Every tab exists while hidden; without a registered panel it stays empty.
    QCOMPARE(tabs->panel(TabKey::MouseKey), keysPanel);
    for (const TabInfo &tab : TabFrame::tabs())
        QVERIFY(tabs->panel(tab.key)->children().isEmpty());
    // The store keeps the key as text, as stored configurations and the CLI know it.
    QTest::mouseClick(tabs->tabButton(TabKey::MouseSetting), Qt::LeftButton);
    QCOMPARE(store->currentTab(), QStringLiteral("mousesetting"));
    // The stored name must also lead back to the same key, or a tab saved as text could not be
    // found again.
    QCOMPARE(tabKeyFromName(store->currentTab()), TabKey::MouseSetting);
}

void TestDevicePage::registeredPanelsFillTheirPlaces()
{
    // Both records are declared before the fixture because the factories write through pointers to
    // them, and they are read again after the page is gone.
    Made dpi;
    Made side;
    DevicePanels panels;
    panels.setTabPanel(TabKey::MouseDpi, recordingFactory(QStringLiteral("dpiPanel"), &dpi));
    panels.setSidePanel(recordingFactory(QStringLiteral("configurations"), &side));
    PageFixture pages(SimulatedBackend::Mode::Cable, panels);
    pages.host.load(Router::detailUrl(CableName));
    QTRY_VERIFY(pages.device());
    DevicePage *page = pages.device();
    // Made with the page, before its frame shows and before its tab is chosen.
    QVERIFY(!page->isFrameShown());
    // Checked without a wait: the factories must have run by the time the host hands out the page,
    // long before a tab is clicked.
    QVERIFY(dpi.widget);
    QCOMPARE(page->tabFrame()->panel(TabKey::MouseDpi), dpi.widget.data());
    QCOMPARE(dpi.context.store, page->store());
    QCOMPARE(dpi.context.document, pages.document());
    QCOMPARE(dpi.context.page, page);
    QVERIFY(side.widget);
    // Asks only that the panel lies somewhere below sideContent, so containers in between are
    // allowed.
    QVERIFY(child<QWidget>(page, "sideContent")->isAncestorOf(side.widget));
    QCOMPARE(side.context.store, page->store());

    QTRY_VERIFY(opened(pages) && page->isFrameShown());
    QVERIFY(side.widget->isVisible());
    QVERIFY(!dpi.widget->isVisible());
    QCOMPARE(pages.panel<QWidget>(TabKey::MouseDpi), dpi.widget.data());
    QTest::mouseClick(page->tabFrame()->tabButton(TabKey::MouseDpi), Qt::LeftButton);
    QVERIFY(dpi.widget->isVisible());
    // A tab without a factory stays empty.
    QVERIFY(page->tabFrame()->panel(TabKey::MouseKey)->children().isEmpty());

    // The panels go with their page.
    pages.host.reload();
    // A reload ends at the home page even though a device page was showing, so the old page and
    // its panels must be gone by then.
    QTRY_VERIFY(pages.home());
    QVERIFY(dpi.widget.isNull());
    QVERIFY(side.widget.isNull());
}

void TestDevicePage::eachPageOpensAFreshStore()
{
    PageFixture pages(SimulatedBackend::Mode::Both);
    QVERIFY(pages.openHome());
    // A guarded pointer tells a deleted store from a reused one: it is null only if the object
    // itself was destroyed.
    QPointer<StateStore> homeStore = pages.home()->store();
    QTest::mouseClick(cardOf(pages.home(), CableName), Qt::LeftButton);
    QTRY_VERIFY(opened(pages) && pages.device()->isFrameShown());
    QVERIFY(homeStore.isNull());
    QPointer<StateStore> cableStore = pages.device()->store();
    QCOMPARE(cableStore->deviceName(), CableName);
    // Leaves marks of the cable's session: configuration 2, key 3 and the DPI tab. Were the store
    // or the page shared, the receiver's page would show these below instead of 0, -1 and "home".
    cableStore->setProfileIndex(2);
    cableStore->setSelKeyIndex(3);
    QTest::mouseClick(pages.device()->tabFrame()->tabButton(TabKey::MouseDpi), Qt::LeftButton);
    // Compared once the second device page is open: going back and choosing another card replace
    // pages within one document, unlike the reload that follows a removal.
    QObject *document = pages.document();

    QTest::mouseClick(child<QToolButton>(pages.device(), "backButton"), Qt::LeftButton);
    // The home page exists before its listing is filled, so the card is waited for along with it.
    QTRY_VERIFY(pages.home() && cardOf(pages.home(), DongleName));
    QVERIFY(cableStore.isNull());
    QTest::mouseClick(cardOf(pages.home(), DongleName), Qt::LeftButton);
    QTRY_VERIFY(opened(pages) && pages.device()->isFrameShown());

    // The same load, but the receiver's own session from its start.
    QCOMPARE(pages.document(), document);
    const StateStore *store = pages.device()->store();
    QCOMPARE(store->deviceName(), DongleName);
    QCOMPARE(store->connectMode(), MouseDevice::connectModeWireless());
    QCOMPARE(store->profileIndex(), 0);
    QCOMPARE(store->selKeyIndex(), -1);
    QCOMPARE(store->currentTab(), QStringLiteral("home"));
    QCOMPARE(pages.device()->tabFrame()->currentKey(), TabKey::MouseKey);
    QCOMPARE(child<QLabel>(pages.device(), "modeLabel")->text(), QStringLiteral("2.4G"));
}

void TestDevicePage::leavingWhileOpeningDropsItsSession()
{
    PageFixture pages(SimulatedBackend::Mode::Both);
    QVERIFY(pages.openHome());
    pages.host.navigate(Router::detailUrl(CableName));
    // The page has to be caught in the middle of opening. Should the session finish before the
    // first poll, this wait would time out, so the test relies on the reads taking several turns
    // of the event loop.
    QTRY_VERIFY(pages.device() && pages.device()->isOpening());
    QPointer<StateStore> store = pages.device()->store();
    // Back before the reading is done: the store goes with its page, mid-session.
    QVERIFY(pages.host.back());
    QTRY_VERIFY(pages.home());
    QVERIFY(store.isNull());
    // One full session sends five commands, the ones foreignDeviceChangesNothing lists. Fewer than
    // five show that leaving cut the session short.
    const qsizetype sent = pages.backend.cable()->receivedCommands().size();
    QVERIFY(sent < 5);

    QTest::mouseClick(cardOf(pages.home(), DongleName), Qt::LeftButton);
    QTRY_VERIFY(opened(pages) && pages.device()->isFrameShown());
    QCOMPARE(pages.device()->store()->deviceName(), DongleName);
    // Only a session that read the mouse has this value, so the one abandoned halfway did not
    // disturb the next.
    QVERIFY(pages.device()->store()->mouseConfigInfo().has_value());
}

void TestDevicePage::foreignDeviceChangesNothing()
{
    PageFixture pages(SimulatedBackend::Mode::Cable);
    // Guarded, because a page made anew could land at the address of a deleted one, and a plain
    // pointer would then compare equal.
    QPointer<DevicePage> page = pages.openDevice();
    QVERIFY(page);
    const int documents = pages.documents;
    const QList<int> commands = pages.backend.cable()->receivedCommands();
    QSignalSpy removed(&pages.backend, &HidBackend::deviceRemoved);

    const HidDeviceInfo keyboard = pages.backend.plugKeyboard();
    pages.backend.removeForeignDevice(keyboard.id);
    QTRY_COMPARE(removed.size(), 1);
    // The removal was emitted after the arrival, so both are out by now. The extra turn lets
    // reactions that were queued run before the checks that nothing changed.
    QCoreApplication::processEvents();
    QCOMPARE(pages.backend.cable()->receivedCommands(), commands);
    QCOMPARE(pages.documents, documents);
    QCOMPARE(pages.device(), page.data());

    // The events were delivered in order and passed over: the mouse's next arrival is heeded
    // with one session, and nothing came before it.
    pages.backend.addForeignDevice(unnamedMouse());
    // With n commands before, n + 5 are expected, and mid(n) must be exactly one session in its
    // order. Had the keyboard started a session too, its commands would stand in front and the
    // list would not match.
    QTRY_COMPARE(pages.backend.cable()->receivedCommands().size(), commands.size() + 5);
    QCOMPARE(pages.backend.cable()->receivedCommands().mid(commands.size()),
             (QList<int>{237, 82, 4, 8, 14}));
    // The arrival puts the same page back into opening; neither the page nor the document is
    // replaced.
    QTRY_VERIFY(!page->isOpening());
    QCOMPARE(pages.documents, documents);
    QCOMPARE(pages.device(), page.data());
}

void TestDevicePage::showsConnectionMode_data()
{
    QTest::addColumn<SimulatedBackend::Mode>("mode");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("label");
    // The mode is checked by two routes: the text on the page and the number given to the host.
    QTest::addColumn<int>("wired");
    QTest::newRow("cable") << SimulatedBackend::Mode::Cable << CableName << QStringLiteral("Wired")
                           << 1;
    QTest::newRow("receiver") << SimulatedBackend::Mode::Receiver << DongleName
                              << QStringLiteral("2.4G") << 0;
    // Expects the same as the row above, but here the cable is plugged in too and would win if the
    // name were ignored.
    QTest::newRow("receiver by name among both")
        << SimulatedBackend::Mode::Both << DongleName << QStringLiteral("2.4G") << 0;
    // No name: the page connects to whatever the store picks, the cable first.
    QTest::newRow("no name") << SimulatedBackend::Mode::Both << QString() << QStringLiteral("Wired")
                             << 1;
}

void TestDevicePage::showsConnectionMode()
{
    QFETCH(SimulatedBackend::Mode, mode);
    QFETCH(QString, name);
    QFETCH(QString, label);
    QFETCH(int, wired);
    PageFixture pages(mode);
    // The row without a name loads the bare route, so the page gets no device name at all.
    pages.host.load(name.isEmpty() ? QStringLiteral("/detail") : Router::detailUrl(name));
    QTRY_VERIFY(opened(pages) && pages.device()->isFrameShown());
    QCOMPARE(child<QLabel>(pages.device(), "modeLabel")->text(), label);
    // A label without an image gives a null pixmap, so an icon that failed to load is caught here.
    QVERIFY(!child<QLabel>(pages.device(), "modeIcon")->pixmap().isNull());
    const HostDeviceState state = QCoro::waitFor(pages.device()->getBatteryAndWired());
    QCOMPARE(state.wired, wired);
    QCOMPARE(state.battery, 100); // no battery report yet
    // Not part of the rows: whatever the store holds as the mouse's status is what the host must
    // be told.
    QCOMPARE(state.online, pages.store()->mouseStatus());
}

void TestDevicePage::unknownNameStaysBlankUntilArrival()
{
    PageFixture pages;
    // A name that matches nothing must not fall back to a mouse that happens to be plugged in; the
    // frame would then show below.
    pages.host.load(Router::detailUrl(QStringLiteral("No Such Mouse")));
    QTRY_VERIFY(opened(pages));
    QVERIFY(!pages.device()->isFrameShown());
    QVERIFY(!pages.store()->deviceStatus());

    // An arrival of the mouse connects again, with the host's (empty) name: the cable opens.
    pages.backend.addForeignDevice(unnamedMouse());
    QTRY_VERIFY(pages.device()->isFrameShown());
    QTRY_COMPARE(pages.store()->deviceName(), CableName);
    QTRY_COMPARE(child<QLabel>(pages.device(), "modeLabel")->text(), QStringLiteral("Wired"));
}

void TestDevicePage::removalGoesHomeByFullReload_data()
{
    // Chooses between a page with the receiver open and one left blank by an unknown name. A
    // removal must send both home.
    QTest::addColumn<bool>("waiting");
    QTest::newRow("open") << false;
    QTest::newRow("waiting") << true;
}

void TestDevicePage::removalGoesHomeByFullReload()
{
    QFETCH(bool, waiting);
    PageFixture pages;
    QVERIFY(pages.openHome());
    pages.host.navigate(Router::detailUrl(waiting ? QStringLiteral("No Such Mouse") : DongleName));
    QTRY_VERIFY(opened(pages));
    QCOMPARE(pages.device()->isFrameShown(), !waiting);
    // Moves this page's store off its first tab, so that "home" in the new store below proves a
    // fresh start rather than a value carried over.
    QTest::mouseClick(pages.device()->tabFrame()->tabButton(TabKey::MouseConfig), Qt::LeftButton);
    const int documents = pages.documents;
    QPointer<QObject> document = pages.document();

    // In the "open" row this is the mouse the page shows. In the "waiting" row the page has no
    // mouse open, yet the removal must still be acted on.
    pages.backend.unplug(pages.backend.receiver());
    QTRY_VERIFY(pages.home());
    // A full reload: a new document, with a fresh store and link, and no history.
    QVERIFY(document.isNull());
    // Exactly one reload: a removal handled twice would give documents + 2.
    QCOMPARE(pages.documents, documents + 1);
    QVERIFY(!pages.host.canGoBack());
    QVERIFY(pages.host.isPictureVisible());
    QCOMPARE(pages.home()->store()->currentTab(), QStringLiteral("home"));
    // The new page starts its listing from nothing, hence the wait. With the receiver gone, one
    // card is left.
    QTRY_COMPARE(pages.home()->cards().size(), 1);
}

void TestDevicePage::backGoesToHomePage()
{
    PageFixture pages(SimulatedBackend::Mode::Cable);
    // Without history the back control does nothing.
    pages.host.load(Router::detailUrl(CableName));
    QTRY_VERIFY(pages.device() && pages.device()->isFrameShown());
    QTest::mouseClick(child<QToolButton>(pages.device(), "backButton"), Qt::LeftButton);
    // When nothing should happen there is no signal to wait for; a turn of the event loop gives a
    // wrongly started navigation the chance to show.
    QCoreApplication::processEvents();
    QVERIFY(pages.device());

    // Puts the home page into the history, so the same click further down has somewhere to go.
    QVERIFY(pages.openHome());
    QObject *document = pages.document();
    pages.host.navigate(Router::detailUrl(CableName));
    QTRY_VERIFY(pages.device() && pages.device()->isFrameShown());
    QTest::mouseClick(child<QToolButton>(pages.device(), "backButton"), Qt::LeftButton);
    QTRY_VERIFY(pages.home());
    QCOMPARE(pages.document(), document);
    QVERIFY(pages.host.isPictureVisible());
}

void TestDevicePage::followsLanguage()
{
    PageFixture pages(SimulatedBackend::Mode::Receiver, {}, QStringLiteral("tr_TR"));
    pages.host.load(Router::detailUrl(DongleName));
    QTRY_VERIFY(pages.device() && pages.device()->isFrameShown());
    LanguageService *language = pages.document()->language();
    DevicePage *page = pages.device();
    // Compared with the service's own text, so rewording the translation doesn't break the test.
    // The English half below uses literals, which fail if both sides share the same wrong text.
    QCOMPARE(child<QToolButton>(page, "backButton")->text(),
             language->t(QStringLiteral("myEquipment")));
    QCOMPARE(page->tabFrame()->tabButton(TabKey::MouseDpi)->text(),
             language->t(QStringLiteral("dpiSetting")));
    QCOMPARE(child<QLabel>(page, "modeLabel")->text(), language->t(QStringLiteral("2.4GConnect")));

    // No wait follows the switch: the texts must be updated by the time setLanguage() returns.
    language->setLanguage(QStringLiteral("en_US"));
    QCOMPARE(child<QToolButton>(page, "backButton")->text(), QStringLiteral("My device"));
    QCOMPARE(page->tabFrame()->tabButton(TabKey::MouseKey)->text(),
             QStringLiteral("Key remapping"));
}

void TestDevicePage::permissionFailureNamesTheFix()
{
    PageFixture pages(SimulatedBackend::Mode::Cable);
    ToastOverlay &toasts = pages.toasts;
    // Set before the load, so that the page's first attempt to open already fails.
    pages.backend.setOpenError(pages.backend.cable(), HidOpenError::PermissionDenied);
    pages.host.load(Router::detailUrl(CableName));
    QTRY_COMPARE(toasts.toasts().size(), 1);
    // No page of factory values: the mouse was never read.
    QVERIFY(!pages.device()->isFrameShown());
    const Toast *toast = toasts.toasts().first();
    QCOMPARE(toast->kind(), ToastKind::Error);
    QVERIFY(toast->text().contains(QStringLiteral("packaging/70-zt460rx.rules")));
    // It stays until the user closes it.
    QVERIFY(toast->findChild<QToolButton *>(QStringLiteral("toastClose")));

    // Home and back: the same failure, and still the one message.
    pages.host.load(QStringLiteral("/"));
    QTRY_VERIFY(pages.home());
    pages.host.load(Router::detailUrl(CableName));
    // The error in the store shows that this page's own attempt has failed; a page that merely
    // isn't opening yet would not pass.
    QTRY_VERIFY(pages.device() && !pages.device()->isOpening() &&
                !pages.store()->openError().isEmpty());
    // Delivers what is posted to the page, so a second message would be in the list before it is
    // counted. Without this, a count of 1 could just mean that it was too early.
    QCoreApplication::sendPostedEvents(pages.device()); // the page's report of the failure
    QCOMPARE(toasts.toasts().size(), 1);
    QVERIFY(!pages.device()->isFrameShown());
}

void TestDevicePage::shortcutsChangeTab_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<TabKey>("from");
    QTest::addColumn<TabKey>("to");
    // Held as Qt::KeyboardModifiers because Qt Test requires a row's values to have exactly the
    // column's type, and a single Qt::ControlModifier is of another.
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    QTest::newRow("Ctrl+Tab") << Qt::Key_Tab << ctrl << TabKey::MouseKey << TabKey::MouseDpi;
    QTest::newRow("Ctrl+Tab from the last wraps")
        << Qt::Key_Tab << ctrl << TabKey::MouseSetting << TabKey::MouseKey;
    // Qt reports Tab with Shift held as Key_Backtab, so these rows send that key together with
    // both modifiers.
    QTest::newRow("Ctrl+Shift+Tab")
        << Qt::Key_Backtab << ctrlShift << TabKey::MouseDpi << TabKey::MouseKey;
    QTest::newRow("Ctrl+Shift+Tab from the first wraps")
        << Qt::Key_Backtab << ctrlShift << TabKey::MouseKey << TabKey::MouseSetting;
    QTest::newRow("Ctrl+PgDown") << Qt::Key_PageDown << ctrl << TabKey::MouseDpi
                                 << TabKey::MouseConfig;
    QTest::newRow("Ctrl+PgUp") << Qt::Key_PageUp << ctrl << TabKey::MouseConfig << TabKey::MouseDpi;
}

void TestDevicePage::shortcutsChangeTab()
{
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(TabKey, from);
    QFETCH(TabKey, to);
    PageFixture pages(SimulatedBackend::Mode::Cable);
    DevicePage *page = openFromHome(pages);
    QVERIFY(page);
    TabFrame *tabs = page->tabFrame();
    // Sets the starting tab without a key or click, so the result depends on the shortcut alone.
    tabs->select(from);
    // From wherever the focus is in the frame: here the back control.
    child<QToolButton>(page, "backButton")->setFocus(Qt::MouseFocusReason);
    press(key, modifiers);
    QCOMPARE(tabs->currentKey(), to);
    QVERIFY(tabs->panel(to)->isVisible());
    QCOMPARE(page->store()->currentTab(), tabKeyName(to));
    // The focus moves from the back control to the chosen tab, and with its ring, since the change
    // came from the keyboard.
    QCOMPARE(QApplication::focusWidget(), tabs->tabButton(to));
    QVERIFY(FocusRing::isShown(tabs->tabButton(to)));
}

void TestDevicePage::arrowKeysMoveAlongTabRow_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<TabKey>("from");
    QTest::addColumn<TabKey>("to");
    // Right and Down both go one tab on, Left goes one back, and the ends join up.
    QTest::newRow("right") << Qt::Key_Right << TabKey::MouseKey << TabKey::MouseDpi;
    QTest::newRow("down") << Qt::Key_Down << TabKey::MouseDpi << TabKey::MouseConfig;
    QTest::newRow("left") << Qt::Key_Left << TabKey::MouseDpi << TabKey::MouseKey;
    QTest::newRow("left of the first wraps")
        << Qt::Key_Left << TabKey::MouseKey << TabKey::MouseSetting;
    // Home and End skip the tabs in between: from MouseConfig, the third, straight to the first.
    QTest::newRow("home") << Qt::Key_Home << TabKey::MouseConfig << TabKey::MouseKey;
    QTest::newRow("end") << Qt::Key_End << TabKey::MouseDpi << TabKey::MouseSetting;
}

void TestDevicePage::arrowKeysMoveAlongTabRow()
{
    QFETCH(Qt::Key, key);
    QFETCH(TabKey, from);
    QFETCH(TabKey, to);
    PageFixture pages(SimulatedBackend::Mode::Cable);
    DevicePage *page = openFromHome(pages);
    QVERIFY(page);
    TabFrame *tabs = page->tabFrame();
    tabs->select(from);
    // The arrows are keys of the tab row itself, so a tab button must have the focus; the
    // shortcuts of the test above also work from the back control.
    tabs->tabButton(from)->setFocus(Qt::TabFocusReason);
    press(key);
    QCOMPARE(tabs->currentKey(), to);
    QCOMPARE(page->store()->currentTab(), tabKeyName(to));
    QCOMPARE(QApplication::focusWidget(), tabs->tabButton(to));
}

void TestDevicePage::tabRowIsOneStopOfTheTabKey()
{
    PageFixture pages(SimulatedBackend::Mode::Cable);
    DevicePage *page = openFromHome(pages);
    QVERIFY(page);
    TabFrame *tabs = page->tabFrame();
    // Nothing had the focus when the frame came: the tab row has it, so the page's keys work.
    QCOMPARE(QApplication::focusWidget(), tabs->tabButton(TabKey::MouseKey));
    // Focus that the page gave by itself is not keyboard focus, so no ring is drawn for it.
    QVERIFY(!FocusRing::isShown(tabs->tabButton(TabKey::MouseKey)));

    // Makes the third tab the current one. Tab must then enter the row there and not at the first
    // button.
    QTest::mouseClick(tabs->tabButton(TabKey::MouseConfig), Qt::LeftButton);
    child<QToolButton>(page, "backButton")->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), tabs->tabButton(TabKey::MouseConfig));
    press(Qt::Key_Tab);
    // The second Tab must leave the row: it may land neither on the next tab, MouseSetting, nor,
    // by the line below, on any other tab button.
    QVERIFY(QApplication::focusWidget() != tabs->tabButton(TabKey::MouseSetting));
    QVERIFY(!qobject_cast<TabButton *>(QApplication::focusWidget()));
}

void TestDevicePage::tabRingShowsOnlyForKeyboardFocus()
{
    PageFixture pages(SimulatedBackend::Mode::Cable);
    DevicePage *page = openFromHome(pages);
    QVERIFY(page);
    TabButton *dpi = page->tabFrame()->tabButton(TabKey::MouseDpi);
    // Reads the painted ring, one pixel in from the left edge at half height. The grabbed image is
    // in device pixels, so the point is scaled: for a button 40 high at ratio 2, (1, 20) becomes
    // (2, 40). The colour must match exactly, so a blended edge counts as no ring.
    const auto ringShown = [dpi] {
        const QImage image = dpi->grab().toImage();
        const QColor seen =
            image.pixelColor(QPoint(1, dpi->height() / 2) * image.devicePixelRatio());
        return seen == Theme::ACCENT_COLOR;
    };
    QTest::mouseClick(dpi, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), dpi);
    QVERIFY(!ringShown());
    // Takes the focus away and returns it with an arrow key, so the same button is focused again
    // and only the way it got there differs.
    page->tabFrame()->tabButton(TabKey::MouseKey)->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Right);
    QCOMPARE(QApplication::focusWidget(), dpi);
    QVERIFY(ringShown());
}

void TestDevicePage::keysGoBack_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    // The empty set is spelled out to have the column's type.
    QTest::newRow("Escape") << Qt::Key_Escape << Qt::KeyboardModifiers();
    QTest::newRow("Alt+Left") << Qt::Key_Left << Qt::KeyboardModifiers(Qt::AltModifier);
}

void TestDevicePage::keysGoBack()
{
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    PageFixture pages(SimulatedBackend::Mode::Cable);
    DevicePage *page = openFromHome(pages);
    QVERIFY(page);
    QObject *document = pages.document();
    QSignalSpy back(page, &DevicePage::backRequested);
    press(key, modifiers);
    // Checked before the wait, because the navigation that follows deletes the page. A count of
    // one also shows that the key isn't handled twice.
    QCOMPARE(back.size(), 1);
    QTRY_VERIFY(pages.home());
    QCOMPARE(pages.document(), document);
}

void TestDevicePage::keysOfAnOverlayStayThere()
{
    PageFixture pages(SimulatedBackend::Mode::Cable);
    DevicePage *page = openFromHome(pages);
    QVERIFY(page);
    // Something laid over the page, outside its frame, as the macro editor is.
    auto *overlay = new QLineEdit(page);
    // A child added to a visible parent stays hidden until shown, and a hidden widget can't take
    // the focus.
    overlay->show();
    overlay->setFocus(Qt::MouseFocusReason);
    QSignalSpy back(page, &DevicePage::backRequested);
    // The first two keys go back in keysGoBack and the third changes the tab in
    // shortcutsChangeTab. With the focus outside the frame, none of them may do so.
    press(Qt::Key_Escape);
    press(Qt::Key_Left, Qt::AltModifier);
    press(Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(back.size(), 0);
    QCOMPARE(page->tabFrame()->currentKey(), TabKey::MouseKey);
    QCOMPARE(QApplication::focusWidget(), overlay);
}

void TestDevicePage::tabsAreNamedForScreenReaders()
{
    PageFixture pages(SimulatedBackend::Mode::Cable, {}, QStringLiteral("tr_TR"));
    QVERIFY(pages.openDevice());
    LanguageService *language = pages.document()->language();
    for (const TabInfo &tab : TabFrame::tabs()) {
        // Asks through the interface that a screen reader uses; it must exist before its text can
        // be read, hence the check that follows.
        QAccessibleInterface *button =
            QAccessible::queryAccessibleInterface(pages.device()->tabFrame()->tabButton(tab.key));
        QVERIFY(button);
        QCOMPARE(button->text(QAccessible::Name), language->t(tab.labelKey));
    }
    // The name must follow the language at once, like the visible text.
    language->setLanguage(QStringLiteral("en_US"));
    QCOMPARE(QAccessible::queryAccessibleInterface(
                 pages.device()->tabFrame()->tabButton(TabKey::MouseSetting))
                 ->text(QAccessible::Name),
             QStringLiteral("Others"));
}

// Makes the application object and runs the slots. The .moc file is included below because a
// Q_OBJECT class defined in a .cpp file needs its meta-object code compiled in the same place.
QTEST_MAIN(TestDevicePage)
#include "test_device_page.moc"
