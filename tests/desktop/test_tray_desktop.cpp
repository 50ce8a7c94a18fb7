// SPDX-License-Identifier: GPL-3.0-or-later
// The program on a real X11 desktop (Xvfb), with and without a system-tray host, driven from
// outside as a person would: the pointer and keys through xdotool, the window manager's close
// request as a client message. The one thing read from inside is the menu's label, from the
// program's log (zt.shell debug), since no window property carries it.

#include "storage/app_identity.h"
#include "tests/desktop/demo_run.h"
#include "tests/desktop/desktop_session.h"

#include <QTest>

using namespace zt::desktop;

namespace {

constexpr int WAIT_MS = 20000;
constexpr int LEFT = 1;
constexpr int RIGHT = 3;

// The program's icon: its window that the tray host embedded into one of its own.
XWindow trayIconOf(DesktopSession &desk, const DemoRun &demo)
{
    XDisplay &x = desk.x();
    for (XWindow window : x.windowsOfPid(demo.pid())) {
        const XWindow top = x.topLevelOf(window);
        if (top != window && x.pidOf(top) == desk.trayHostPid())
            return window;
    }
    return 0;
}

// Any window of the program that lies inside another program's window.
bool hasEmbeddedWindow(DesktopSession &desk, const DemoRun &demo)
{
    XDisplay &x = desk.x();
    for (XWindow window : x.windowsOfPid(demo.pid())) {
        const XWindow top = x.topLevelOf(window);
        if (top != window && x.pidOf(top) != demo.pid())
            return true;
    }
    return false;
}

// The main window: the program's managed top-level window with a class (the group leader
// window has none, menus and tooltips bypass the window manager).
XWindow mainWindowOf(XDisplay &x, const DemoRun &demo)
{
    for (XWindow window : x.windowsOfPid(demo.pid()))
        if (x.topLevelOf(window) == window && !x.isOverrideRedirect(window) &&
            !x.windowClass(window).isEmpty())
            return window;
    return 0;
}

enum class Popup
{
    Menu,
    Tooltip
};

// The program's shown pop-up of a kind: a top-level window that bypasses the window manager.
// Tooltips say they are; the tray's menu says it is a normal window, so it is the other one.
XWindow shownPopupOf(XDisplay &x, const DemoRun &demo, Popup kind)
{
    for (XWindow window : x.windowsOfPid(demo.pid()))
        if (x.topLevelOf(window) == window && x.isOverrideRedirect(window) &&
            x.isViewable(window) &&
            x.hasWindowType(window, "_NET_WM_WINDOW_TYPE_TOOLTIP") == (kind == Popup::Tooltip))
            return window;
    return 0;
}

// Whether the icon's pixels show the program's picture (its dark body with the orange accent)
// rather than the tray's bare background.
bool showsProgramPicture(const QImage &pixels)
{
    int dark = 0;
    int accent = 0;
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x) {
            const QColor c = pixels.pixelColor(x, y);
            dark += c.red() < 70 && c.green() < 70 && c.blue() < 80;
            accent += c.red() > 180 && c.green() > 40 && c.green() < 150 && c.blue() < 100;
        }
    return dark * 4 >= pixels.width() * pixels.height() && accent >= 4;
}

QByteArray quitLabelLine(const QString &label)
{
    return QByteArray("tray menu: quit entry reads ") + label.toUtf8();
}

} // namespace

class TestTrayDesktop : public QObject
{
    Q_OBJECT
private slots:
    void trayIconOffersQuitInPageLanguage_data();
    void trayIconOffersQuitInPageLanguage();
    void closeHidesToTrayAndClickShows();
    void withoutTrayCloseMinimizesAndCtrlQQuits();
};

void TestTrayDesktop::trayIconOffersQuitInPageLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("label");
    QTest::newRow("English") << QStringLiteral("en_US") << QStringLiteral("Quit");
    QTest::newRow("Turkish") << QStringLiteral("tr_TR") << QStringLiteral("Çıkış");
}

void TestTrayDesktop::trayIconOffersQuitInPageLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, label);
    DesktopSession desk;
    const QString error = desk.start(DesktopSession::Tray::Host);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    XDisplay &x = desk.x();
    DemoRun demo;
    demo.seedLanguage(language);
    demo.start(desk.displayName());

    QTRY_VERIFY_WITH_TIMEOUT(trayIconOf(desk, demo) != 0, WAIT_MS);
    const XWindow icon = trayIconOf(desk, demo);
    QCOMPARE(x.windowClass(icon), zt::AppIdentity::DEMO_IDENTIFIER);
    QTRY_VERIFY_WITH_TIMEOUT(x.isViewable(icon), WAIT_MS);
    const QRect iconRect = x.rootGeometry(icon);
    // The picture is decoded after the start: the icon, and the window, must get it anyway.
    QTRY_VERIFY_WITH_TIMEOUT(showsProgramPicture(x.grab(iconRect)), WAIT_MS);
    QTRY_VERIFY_WITH_TIMEOUT(x.hasProperty(mainWindowOf(x, demo), "_NET_WM_ICON"), WAIT_MS);
    // The page reports its stored language at its start, and the menu follows it.
    QTRY_VERIFY_WITH_TIMEOUT(demo.errors().contains(quitLabelLine(label)), WAIT_MS);

    // Resting on the icon shows its tooltip.
    QVERIFY(desk.pointTo(iconRect.center() + QPoint(0, 300)));
    QVERIFY(desk.pointTo(iconRect.center()));
    QTRY_VERIFY_WITH_TIMEOUT(shownPopupOf(x, demo, Popup::Tooltip) != 0, WAIT_MS);

    // A left click brings the window forward and opens the menu; at the top of the screen the
    // menu opens below the icon rather than over it.
    QVERIFY(desk.clickAt(iconRect, LEFT));
    QTRY_VERIFY_WITH_TIMEOUT(shownPopupOf(x, demo, Popup::Menu) != 0, WAIT_MS);
    QVERIFY(x.isViewable(mainWindowOf(x, demo)));
    const QRect leftMenu = x.rootGeometry(shownPopupOf(x, demo, Popup::Menu));
    QVERIFY2(!leftMenu.intersects(iconRect), "the menu covers the tray icon");
    QVERIFY(desk.xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
    QTRY_VERIFY_WITH_TIMEOUT(shownPopupOf(x, demo, Popup::Menu) == 0, WAIT_MS);

    // The right button opens the menu too, at the same place; its last entry, Quit, ends the
    // program with 0.
    QVERIFY(desk.clickAt(iconRect, RIGHT));
    QTRY_VERIFY_WITH_TIMEOUT(shownPopupOf(x, demo, Popup::Menu) != 0, WAIT_MS);
    QTRY_COMPARE_WITH_TIMEOUT(x.rootGeometry(shownPopupOf(x, demo, Popup::Menu)), leftMenu,
                              WAIT_MS);
    QVERIFY(
        desk.clickAt(QRect(leftMenu.left(), leftMenu.bottom() - 14, leftMenu.width(), 8), LEFT));
    QTRY_VERIFY_WITH_TIMEOUT(!demo.isRunning(), WAIT_MS);
    QVERIFY2(demo.endedWithZero(), demo.errors().constData());
}

void TestTrayDesktop::closeHidesToTrayAndClickShows()
{
    DesktopSession desk;
    const QString error = desk.start(DesktopSession::Tray::Host);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    XDisplay &x = desk.x();
    DemoRun demo;
    demo.start(desk.displayName());
    QTRY_VERIFY_WITH_TIMEOUT(trayIconOf(desk, demo) != 0, WAIT_MS);
    QTRY_VERIFY_WITH_TIMEOUT(x.isViewable(mainWindowOf(x, demo)), WAIT_MS);
    const XWindow window = mainWindowOf(x, demo);

    // The second round follows the first within the double-click time, as a person closing and
    // recalling the window quickly does: its press on the icon comes as a double click.
    for (int round = 0; round < 2; ++round) {
        // The title bar's close button, as a window manager passes it on.
        x.sendDeleteWindow(window);
        QTRY_VERIFY_WITH_TIMEOUT(!x.isViewable(window), WAIT_MS);
        QVERIFY(demo.isRunning());
        const XWindow icon = trayIconOf(desk, demo);
        QVERIFY(icon != 0);
        QVERIFY(x.isViewable(icon));

        QVERIFY(desk.clickAt(x.rootGeometry(icon), LEFT));
        QTRY_VERIFY_WITH_TIMEOUT(x.isViewable(window), WAIT_MS);
        QCOMPARE(mainWindowOf(x, demo), window); // the same window, not a new one
        // The click opened the menu as well; Escape closes it and the window stays.
        QTRY_VERIFY_WITH_TIMEOUT(shownPopupOf(x, demo, Popup::Menu) != 0, WAIT_MS);
        QVERIFY(desk.xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
        QTRY_VERIFY_WITH_TIMEOUT(shownPopupOf(x, demo, Popup::Menu) == 0, WAIT_MS);
        QVERIFY(x.isViewable(window));
    }
    QVERIFY(demo.isRunning());
}

void TestTrayDesktop::withoutTrayCloseMinimizesAndCtrlQQuits()
{
    DesktopSession desk;
    const QString error = desk.start(DesktopSession::Tray::None);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    XDisplay &x = desk.x();
    DemoRun demo;
    demo.start(desk.displayName());
    QTRY_VERIFY_WITH_TIMEOUT(x.isViewable(mainWindowOf(x, demo)), WAIT_MS);
    const XWindow window = mainWindowOf(x, demo);
    QTRY_VERIFY_WITH_TIMEOUT(demo.errors().contains("no system tray on this desktop"), WAIT_MS);
    QVERIFY(!hasEmbeddedWindow(desk, demo));

    // A hidden window could not be found again: closing asks for the task bar instead. With
    // no window manager the request is seen on its way to one, and the window stays shown.
    x.watchRootRequests();
    x.sendDeleteWindow(window);
    QTRY_VERIFY_WITH_TIMEOUT(x.askedToIconify(window), WAIT_MS);
    QTRY_VERIFY_WITH_TIMEOUT(demo.errors().contains("press Ctrl+Q in the window to quit"), WAIT_MS);
    QVERIFY(x.isViewable(window));
    QVERIFY(demo.isRunning());

    QVERIFY(desk.xdotool(
        {QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(window)}));
    QVERIFY(desk.xdotool({QStringLiteral("key"), QStringLiteral("ctrl+q")}));
    QTRY_VERIFY_WITH_TIMEOUT(!demo.isRunning(), WAIT_MS);
    QVERIFY2(demo.endedWithZero(), demo.errors().constData());
}

QTEST_GUILESS_MAIN(TestTrayDesktop)
#include "test_tray_desktop.moc"
