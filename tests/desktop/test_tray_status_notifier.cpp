// SPDX-License-Identifier: GPL-3.0-or-later
// The program's tray icon on a desktop whose tray is a StatusNotifier host (as GNOME's
// AppIndicator extension and KDE show tray icons): a watcher and host of our own on a private
// session bus, an X server for the window. The host reads the item's properties and its exported
// menu and calls it as a person's clicks on the tray would.

#include "storage/app_identity.h"
#include "tests/desktop/demo_run.h"
#include "tests/desktop/desktop_session.h"
#include "tests/desktop/status_notifier_host.h"

#include <QTest>

using namespace zt::desktop;

namespace {

constexpr int WAIT_MS = 20000;

XWindow mainWindowOf(XDisplay &x, const DemoRun &demo)
{
    for (XWindow window : x.windowsOfPid(demo.pid()))
        if (x.topLevelOf(window) == window && !x.isOverrideRedirect(window) &&
            !x.windowClass(window).isEmpty())
            return window;
    return 0;
}

// Any pop-up of the program shown now (a menu it opened by itself).
bool showsPopup(XDisplay &x, const DemoRun &demo)
{
    for (XWindow window : x.windowsOfPid(demo.pid()))
        if (x.topLevelOf(window) == window && x.isOverrideRedirect(window) && x.isViewable(window))
            return true;
    return false;
}

QStringList labelsOf(const QList<MenuEntry> &entries)
{
    QStringList labels;
    for (const MenuEntry &entry : entries)
        labels.append(entry.isSeparator() ? QStringLiteral("-") : entry.label());
    return labels;
}

int idOf(const QList<MenuEntry> &entries, const QString &label)
{
    for (const MenuEntry &entry : entries)
        if (entry.label() == label)
            return entry.id;
    return -1;
}

/// A desktop with an X server and a StatusNotifier host, and the demo started on both.
struct Desk
{
    DesktopSession x11;
    StatusNotifierHost tray;
    DemoRun demo;

    QString start(const QString &language = {})
    {
        if (QString error = x11.start(DesktopSession::Tray::None); !error.isEmpty())
            return error;
        if (QString error = tray.start(); !error.isEmpty())
            return error;
        demo.setSessionBus(tray.address());
        demo.setEnvironment(
            QStringLiteral("QT_LOGGING_RULES"),
            QStringLiteral("zt.*.debug=false;zt.shell.debug=true;zt.ui.debug=true"));
        if (!language.isEmpty())
            demo.seedLanguage(language);
        demo.start(x11.displayName());
        return {};
    }
};

} // namespace

class TestTrayStatusNotifier : public QObject
{
    Q_OBJECT
private slots:
    void itemNamesTheProgram();
    void activateShowsTheWindowAndOpensNoMenu();
    void menuOffersShowTheMiceAndQuit_data();
    void menuOffersShowTheMiceAndQuit();
};

void TestTrayStatusNotifier::itemNamesTheProgram()
{
    Desk desk;
    const QString error = desk.start();
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QTRY_VERIFY_WITH_TIMEOUT(!desk.tray.items().isEmpty(), WAIT_MS);
    // The product's name, not the internal identifier; the installed theme icon by its name.
    QCOMPARE(desk.tray.itemProperty(QStringLiteral("Title")).toString(),
             zt::AppIdentity::DEMO_PRODUCT_NAME);
    QTRY_COMPARE_WITH_TIMEOUT(desk.tray.itemProperty(QStringLiteral("IconName")).toString(),
                              zt::AppIdentity::DEMO_DESKTOP_FILE_NAME, WAIT_MS);
}

void TestTrayStatusNotifier::activateShowsTheWindowAndOpensNoMenu()
{
    Desk desk;
    const QString error = desk.start();
    QVERIFY2(error.isEmpty(), qPrintable(error));
    XDisplay &x = desk.x11.x();
    QTRY_VERIFY_WITH_TIMEOUT(!desk.tray.items().isEmpty(), WAIT_MS);
    QTRY_VERIFY_WITH_TIMEOUT(x.isViewable(mainWindowOf(x, desk.demo)), WAIT_MS);
    const XWindow window = mainWindowOf(x, desk.demo);

    // With a tray, closing hides the window; activating the item brings it back.
    x.sendDeleteWindow(window);
    QTRY_VERIFY_WITH_TIMEOUT(!x.isViewable(window), WAIT_MS);
    QVERIFY(desk.tray.callItem(QStringLiteral("Activate"), 800, 5));
    QTRY_VERIFY_WITH_TIMEOUT(x.isViewable(window), WAIT_MS);
    // Another call goes through the program's event loop after the activation's handler: a menu
    // popped there would be mapped by now.
    QVERIFY(desk.tray.itemProperty(QStringLiteral("Status")).isValid());
    QVERIFY2(!showsPopup(x, desk.demo), "activating the item opened a menu of the program's own");
    QVERIFY(desk.demo.isRunning());
}

void TestTrayStatusNotifier::menuOffersShowTheMiceAndQuit_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("labels");
    const QString cable = QStringLiteral("ZT460RX Gaming Mouse");
    const QString receiver = QStringLiteral("USB DONGLE");
    QTest::newRow("English") << QStringLiteral("en_US")
                             << QStringList{"Show",
                                            "-",
                                            "Configuration in use: Onboard configuration",
                                            "Follow applications",
                                            "-",
                                            cable,
                                            receiver,
                                            "-",
                                            "Start with the session",
                                            "Quit"};
    QTest::newRow("Turkish") << QStringLiteral("tr_TR")
                             << QStringList{"Göster",
                                            "-",
                                            "Kullanılan yapılandırma: Taşınabilir Yapılandırma",
                                            "Uygulamaları izle",
                                            "-",
                                            cable,
                                            receiver,
                                            "-",
                                            "Oturumla birlikte başlat",
                                            "Çıkış"};
}

void TestTrayStatusNotifier::menuOffersShowTheMiceAndQuit()
{
    QFETCH(QString, language);
    QFETCH(QStringList, labels);
    Desk desk;
    const QString error = desk.start(language);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    XDisplay &x = desk.x11.x();
    QTRY_VERIFY_WITH_TIMEOUT(!desk.tray.items().isEmpty(), WAIT_MS);
    // The page reports its language after its start; the menu follows it.
    QTRY_COMPARE_WITH_TIMEOUT(labelsOf(desk.tray.menu()), labels, WAIT_MS);

    QTRY_VERIFY_WITH_TIMEOUT(x.isViewable(mainWindowOf(x, desk.demo)), WAIT_MS);
    const XWindow window = mainWindowOf(x, desk.demo);
    x.sendDeleteWindow(window);
    QTRY_VERIFY_WITH_TIMEOUT(!x.isViewable(window), WAIT_MS);
    QVERIFY(desk.tray.clickMenuEntry(idOf(desk.tray.menu(), labels.first())));
    QTRY_VERIFY_WITH_TIMEOUT(x.isViewable(window), WAIT_MS);

    // A mouse's entry opens its page (the page host logs what it shows).
    QVERIFY(desk.tray.clickMenuEntry(idOf(desk.tray.menu(), labels.at(6))));
    QTRY_VERIFY_WITH_TIMEOUT(
        desk.demo.errors().contains("showing \"/detail?productName=USB%20DONGLE\""), WAIT_MS);
    // Quit once the page has read the mouse: a quit during the reading leaves its coroutines
    // suspended at the exit, which the leak checker of the sanitizer build reports.
    QTRY_VERIFY_WITH_TIMEOUT(desk.demo.errors().contains("page read the mouse"), WAIT_MS);

    QVERIFY(desk.tray.clickMenuEntry(idOf(desk.tray.menu(), labels.last())));
    QTRY_VERIFY_WITH_TIMEOUT(!desk.demo.isRunning(), WAIT_MS);
    QVERIFY2(desk.demo.endedWithZero(), desk.demo.errors().constData());
}

QTEST_GUILESS_MAIN(TestTrayStatusNotifier)
#include "test_tray_status_notifier.moc"
