// SPDX-License-Identifier: GPL-3.0-or-later
// How the demo starts on a desktop (Xvfb with a tray host): a later start hands its startup
// notification over to the running window, --help and --version print beside a running
// instance without bringing its window, and --hidden starts in the tray.

#include "storage/app_identity.h"
#include "tests/desktop/demo_run.h"
#include "tests/desktop/desktop_session.h"

#include <QTest>

using namespace zt::desktop;

namespace {

constexpr int WAIT_MS = 20000;
constexpr int LEFT = 1;

XWindow mainWindowOf(XDisplay &x, const DemoRun &demo)
{
    for (XWindow window : x.windowsOfPid(demo.pid()))
        if (x.topLevelOf(window) == window && !x.isOverrideRedirect(window) &&
            !x.windowClass(window).isEmpty())
            return window;
    return 0;
}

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

/// Starts the demo on a desktop with a tray and closes its window into the tray.
QString startAndHide(DesktopSession &desk, DemoRun &demo, XWindow *window)
{
    if (QString error = desk.start(DesktopSession::Tray::Host); !error.isEmpty())
        return error;
    demo.start(desk.displayName());
    XDisplay &x = desk.x();
    if (!QTest::qWaitFor([&] { return trayIconOf(desk, demo) != 0; }, WAIT_MS) ||
        !QTest::qWaitFor([&] { return x.isViewable(mainWindowOf(x, demo)); }, WAIT_MS))
        return QStringLiteral("the demo shows no window and no tray icon");
    *window = mainWindowOf(x, demo);
    x.sendDeleteWindow(*window);
    if (!QTest::qWaitFor([&] { return !x.isViewable(*window); }, WAIT_MS))
        return QStringLiteral("closing does not hide the window");
    return {};
}

} // namespace

class TestDesktopStarts : public QObject
{
    Q_OBJECT
private slots:
    void laterStartHandsItsStartupNotificationOver();
    void helpAndVersionPrintBesideARunningInstance_data();
    void helpAndVersionPrintBesideARunningInstance();
    void hiddenStartWaitsInTheTray();
};

void TestDesktopStarts::laterStartHandsItsStartupNotificationOver()
{
    DesktopSession desk;
    DemoRun demo;
    XWindow window = 0;
    const QString error = startAndHide(desk, demo, &window);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    XDisplay &x = desk.x();
    x.watchStartupMessages();

    // A launcher's start: the busy cursor lasts until someone says "remove" for its id.
    demo.setEnvironment(QStringLiteral("DESKTOP_STARTUP_ID"),
                        QStringLiteral("launcher-7 zt460rx-demo_TIME1234"));
    QCOMPARE(demo.runAnother(desk.displayName(), {}), 0);
    QTRY_VERIFY_WITH_TIMEOUT(x.isViewable(window), WAIT_MS);
    QTRY_VERIFY_WITH_TIMEOUT(
        x.startupMessages().contains("remove: ID=\"launcher-7 zt460rx-demo_TIME1234\""), WAIT_MS);
    // The window manager learns which start the window answers (its time lets it take focus).
    QVERIFY(x.hasProperty(window, "_NET_STARTUP_ID"));
}

void TestDesktopStarts::helpAndVersionPrintBesideARunningInstance_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QByteArray>("printed");
    QTest::newRow("help") << QStringLiteral("--help")
                          << QByteArray("Usage: zt460rx-demo [options]");
    QTest::newRow("short help") << QStringLiteral("-h") << QByteArray("  --hidden ");
    QTest::newRow("version") << QStringLiteral("--version")
                             << ("zt460rx-demo " + zt::AppIdentity::VERSION.toUtf8() + '\n');
}

void TestDesktopStarts::helpAndVersionPrintBesideARunningInstance()
{
    QFETCH(QString, option);
    QFETCH(QByteArray, printed);
    DesktopSession desk;
    DemoRun demo;
    XWindow window = 0;
    const QString error = startAndHide(desk, demo, &window);
    QVERIFY2(error.isEmpty(), qPrintable(error));

    QByteArray output;
    QCOMPARE(demo.runAnother(desk.displayName(), {option}, &output), 0);
    QVERIFY2(output.contains(printed), output.constData());
    // Nothing was handed over: the running window stays in the tray. A plain start afterwards is
    // handled after anything the option could have sent, and shows it.
    QVERIFY(!desk.x().isViewable(window));
    QCOMPARE(demo.runAnother(desk.displayName(), {}), 0);
    QTRY_VERIFY_WITH_TIMEOUT(desk.x().isViewable(window), WAIT_MS);
}

void TestDesktopStarts::hiddenStartWaitsInTheTray()
{
    DesktopSession desk;
    const QString error = desk.start(DesktopSession::Tray::Host);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    XDisplay &x = desk.x();
    x.watchStartupMessages();
    DemoRun demo;
    // As the session starts it from the autostart entry, with a startup id of its own.
    demo.setEnvironment(QStringLiteral("DESKTOP_STARTUP_ID"), QStringLiteral("session-1_TIME0"));
    demo.start(desk.displayName(), {QStringLiteral("--hidden")});

    QTRY_VERIFY_WITH_TIMEOUT(trayIconOf(desk, demo) != 0, WAIT_MS);
    QTRY_VERIFY_WITH_TIMEOUT(x.isViewable(trayIconOf(desk, demo)), WAIT_MS);
    // No window answers the start, so the program ends its notification itself.
    QTRY_VERIFY_WITH_TIMEOUT(x.startupMessages().contains("remove: ID=session-1_TIME0"), WAIT_MS);
    QVERIFY(!x.isViewable(mainWindowOf(x, demo)));

    QVERIFY(desk.clickAt(x.rootGeometry(trayIconOf(desk, demo)), LEFT));
    QTRY_VERIFY_WITH_TIMEOUT(x.isViewable(mainWindowOf(x, demo)), WAIT_MS);
}

QTEST_GUILESS_MAIN(TestDesktopStarts)
#include "test_desktop_starts.moc"
