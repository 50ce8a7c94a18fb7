// The device page frame over the simulated mouse: opening through the session, the blank page
// while waiting, the frame and its tabs, the connection mode, arrivals, removals and the host
// query.
#include "i18n/language_service.h"
#include "page_fixture.h"
#include "state/state_store.h"
#include "ui/router.h"
#include "ui/tab_frame.h"
#include "ui/toast.h"

#include <QLabel>
#include <QSignalSpy>
#include <QToolButton>

using namespace zt;
using namespace zt::testing;

namespace {

const QString CableName = QStringLiteral("ZT460RX Gaming Mouse");
const QString DongleName = QStringLiteral("USB DONGLE");

bool opened(const Pages &pages)
{
    return pages.device() && !pages.device()->isOpening();
}

} // namespace

class TestDevicePage : public QObject
{
    Q_OBJECT
private slots:
    void showsFrameOnceSessionOpened();
    void tabsSelectAndTellStore();
    void showsConnectionMode_data();
    void showsConnectionMode();
    void unknownNameStaysBlankUntilArrival();
    void removalGoesHomeByFullReload_data();
    void removalGoesHomeByFullReload();
    void backGoesToHomePage();
    void followsLanguage();
    void permissionFailureNamesTheFix();
};

void TestDevicePage::showsFrameOnceSessionOpened()
{
    Pages pages;
    pages.host.load(Router::detailUrl(CableName));
    QTRY_VERIFY(pages.device());
    DevicePage *page = pages.device();
    // Until the session has opened the device, only the page colour shows.
    QVERIFY(!page->isFrameShown());
    QVERIFY(!pages.host.isPictureVisible());
    QCOMPARE((QCoro::waitFor(page->getBatteryAndWired())), (HostDeviceState{100, 1, 0, 0}));
    // The frame comes before the mode is read: until then it reads as the receiver's.
    QString firstModeLabel;
    connect(page, &DevicePage::frameShownChanged, this,
            [&] { firstModeLabel = page->modeLabel()->text(); });

    QTRY_VERIFY(page->isFrameShown());
    QCOMPARE(firstModeLabel, QStringLiteral("2.4G"));
    QVERIFY(pages.host.isPictureVisible());
    StateStore *store = pages.document()->store();
    QTRY_COMPARE(store->deviceName(), CableName);
    QTRY_COMPARE(page->modeLabel()->text(), QStringLiteral("Wired"));
    QCOMPARE(page->titleLabel()->text(), QStringLiteral("ZT460RX"));
    QCOMPARE(page->backButton()->text(), QStringLiteral("My device"));
    // The side panel asked for the device's configurations.
    QTRY_VERIFY(!store->profile()->profiles().isEmpty());
    QTRY_VERIFY(!page->isOpening());
}

void TestDevicePage::tabsSelectAndTellStore()
{
    Pages pages(SimulatedBackend::Mode::Cable);
    pages.host.load(Router::detailUrl(CableName));
    QTRY_VERIFY(pages.device() && pages.device()->isFrameShown());
    TabFrame *tabs = pages.device()->tabFrame();
    StateStore *store = pages.document()->store();

    const QStringList labels{QStringLiteral("Key remapping"), QStringLiteral("DPI"),
                             QStringLiteral("Performance"), QStringLiteral("Others")};
    for (int i = 0; i < TabFrame::tabs().size(); ++i)
        QCOMPARE(tabs->tabButton(TabFrame::tabs()[i].key)->text(), labels[i]);
    QCOMPARE(tabs->currentKey(), QStringLiteral("mousekey"));
    QVERIFY(tabs->tabButton(QStringLiteral("mousekey"))->isChecked());
    QCOMPARE(store->currentTab(), QStringLiteral("home"));

    QWidget *keysPanel = tabs->panel(QStringLiteral("mousekey"));
    QTest::mouseClick(tabs->tabButton(QStringLiteral("mousedpi")), Qt::LeftButton);
    QCOMPARE(tabs->currentKey(), QStringLiteral("mousedpi"));
    QCOMPARE(store->currentTab(), QStringLiteral("mousedpi"));
    QVERIFY(tabs->panel(QStringLiteral("mousedpi"))->isVisible());
    QVERIFY(!keysPanel->isVisible());
    QVERIFY(!tabs->tabButton(QStringLiteral("mousekey"))->isChecked());
    // Every panel exists while hidden, and none carries a placeholder text.
    QCOMPARE(tabs->panel(QStringLiteral("mousekey")), keysPanel);
    for (const TabInfo &tab : TabFrame::tabs())
        QVERIFY(tabs->panel(tab.key)->findChildren<QLabel *>().isEmpty());
}

void TestDevicePage::showsConnectionMode_data()
{
    QTest::addColumn<SimulatedBackend::Mode>("mode");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("wired");
    QTest::newRow("cable") << SimulatedBackend::Mode::Cable << CableName << QStringLiteral("Wired")
                           << 1;
    QTest::newRow("receiver") << SimulatedBackend::Mode::Receiver << DongleName
                              << QStringLiteral("2.4G") << 0;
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
    Pages pages(mode);
    pages.host.load(name.isEmpty() ? QStringLiteral("/detail") : Router::detailUrl(name));
    QTRY_VERIFY(opened(pages) && pages.device()->isFrameShown());
    QCOMPARE(pages.device()->modeLabel()->text(), label);
    QVERIFY(!pages.device()->modeIcon()->pixmap().isNull());
    const HostDeviceState state = QCoro::waitFor(pages.device()->getBatteryAndWired());
    QCOMPARE(state.wired, wired);
    QCOMPARE(state.battery, 100); // no battery report yet
    QCOMPARE(state.online, pages.document()->store()->mouseStatus());
}

void TestDevicePage::unknownNameStaysBlankUntilArrival()
{
    Pages pages;
    pages.host.load(Router::detailUrl(QStringLiteral("No Such Mouse")));
    QTRY_VERIFY(opened(pages));
    QVERIFY(!pages.device()->isFrameShown());
    QVERIFY(!pages.document()->store()->deviceStatus());

    // Any arrival connects again, with the host's (empty) name: the cable is opened.
    HidDeviceInfo keyboard;
    keyboard.vendorId = 0x046D;
    keyboard.productId = 0xC31C;
    keyboard.productName = QStringLiteral("Keyboard");
    keyboard.collections = {{1, 6}};
    pages.backend.addForeignDevice(keyboard);
    QTRY_VERIFY(pages.device()->isFrameShown());
    QTRY_COMPARE(pages.document()->store()->deviceName(), CableName);
    QTRY_COMPARE(pages.device()->modeLabel()->text(), QStringLiteral("Wired"));
}

void TestDevicePage::removalGoesHomeByFullReload_data()
{
    QTest::addColumn<bool>("waiting");
    QTest::newRow("open") << false;
    QTest::newRow("waiting") << true;
}

void TestDevicePage::removalGoesHomeByFullReload()
{
    QFETCH(bool, waiting);
    Pages pages;
    QVERIFY(pages.openHome());
    pages.host.navigate(Router::detailUrl(waiting ? QStringLiteral("No Such Mouse") : DongleName));
    QTRY_VERIFY(opened(pages));
    QCOMPARE(pages.device()->isFrameShown(), !waiting);
    QTest::mouseClick(pages.device()->tabFrame()->tabButton(QStringLiteral("mouseconfig")),
                      Qt::LeftButton);
    const int documents = pages.documents;
    QPointer<QObject> document = pages.document();

    pages.backend.unplug(pages.backend.receiver());
    QTRY_VERIFY(pages.home());
    // A full reload: a new document, with a fresh store and link, and no history.
    QVERIFY(document.isNull());
    QCOMPARE(pages.documents, documents + 1);
    QVERIFY(!pages.host.canGoBack());
    QVERIFY(pages.host.isPictureVisible());
    QCOMPARE(pages.document()->store()->currentTab(), QStringLiteral("home"));
    QTRY_COMPARE(pages.home()->cards().size(), 1);
}

void TestDevicePage::backGoesToHomePage()
{
    Pages pages(SimulatedBackend::Mode::Cable);
    // Without history the back control does nothing.
    pages.host.load(Router::detailUrl(CableName));
    QTRY_VERIFY(pages.device() && pages.device()->isFrameShown());
    QTest::mouseClick(pages.device()->backButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    QVERIFY(pages.device());

    QVERIFY(pages.openHome());
    QObject *document = pages.document();
    pages.host.navigate(Router::detailUrl(CableName));
    QTRY_VERIFY(pages.device() && pages.device()->isFrameShown());
    QTest::mouseClick(pages.device()->backButton(), Qt::LeftButton);
    QTRY_VERIFY(pages.home());
    QCOMPARE(pages.document(), document);
    QVERIFY(pages.host.isPictureVisible());
}

void TestDevicePage::followsLanguage()
{
    Pages pages(SimulatedBackend::Mode::Receiver, QStringLiteral("tr_TR"));
    pages.host.load(Router::detailUrl(DongleName));
    QTRY_VERIFY(pages.device() && pages.device()->isFrameShown());
    LanguageService *language = pages.document()->language();
    DevicePage *page = pages.device();
    QCOMPARE(page->backButton()->text(), language->t(QStringLiteral("myEquipment")));
    QCOMPARE(page->tabFrame()->tabButton(QStringLiteral("mousedpi"))->text(),
             language->t(QStringLiteral("dpiSetting")));
    QCOMPARE(page->modeLabel()->text(), language->t(QStringLiteral("2.4GConnect")));

    language->setLanguage(QStringLiteral("en_US"));
    QCOMPARE(page->backButton()->text(), QStringLiteral("My device"));
    QCOMPARE(page->tabFrame()->tabButton(QStringLiteral("mousekey"))->text(),
             QStringLiteral("Key remapping"));
}

void TestDevicePage::permissionFailureNamesTheFix()
{
    Pages pages(SimulatedBackend::Mode::Cable);
    ToastOverlay toasts(&pages.host);
    pages.backend.setOpenError(pages.backend.cable(), HidOpenError::PermissionDenied);
    pages.host.load(Router::detailUrl(CableName));
    QTRY_VERIFY(opened(pages) && pages.device()->isFrameShown());
    QTRY_COMPARE(toasts.toasts().size(), 1);
    const Toast *toast = toasts.toasts().first();
    QCOMPARE(toast->kind(), ToastKind::Error);
    QVERIFY(toast->text().contains(QStringLiteral("packaging/70-zt460rx.rules")));
    // It stays until the user closes it.
    QVERIFY(toast->closeButton());
}

QTEST_MAIN(TestDevicePage)
#include "test_device_page.moc"
