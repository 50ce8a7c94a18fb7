// SPDX-License-Identifier: GPL-3.0-or-later
// The X11 watcher on a desktop of its own (Xvfb): two small programs of ours with different
// executables and classes, a window manager of the test's own, focus moved by xdotool and by
// _NET_ACTIVE_WINDOW messages.
#include "focus/foreground_watcher_x11.h"
#include "tests/desktop/desktop_session.h"
#include "tests/focus/focus_program.h"
#include "tests/focus/test_window_manager.h"

#include <QSignalSpy>
#include <QTest>
#include <memory>

using namespace zt;
using zt::focus_test::FocusProgram;
using zt::focus_test::TestWindowManager;

namespace {

// Puts all compared fields in one line, so that a failed QCOMPARE prints both applications whole.
// The first arg call fills %1 to %4 and the second puts the process number in %5, as in "/bin/app
// | app | main.App | 42".
QString shown(const ForegroundApplication &application)
{
    return QStringLiteral("%1 | %2 | %3.%4 | %5")
        .arg(application.path, application.name, application.windowInstance,
             application.windowClass)
        .arg(application.pid);
}

} // namespace

// One server, one window manager and two programs with three windows in total serve all tests.
// Each test takes a fresh watcher from startWatcher, causes changes through the window manager or
// xdotool, and compares what the watcher tells with the program's own application(). A test that
// adds a window has to remove it again, as later ones count on those three.
class TestForegroundWatcherX11 : public QObject
{
    Q_OBJECT

    zt::desktop::DesktopSession m_desktop;
    // Made in initTestCase, once the display has a name. Declared after m_desktop, so it is
    // destroyed before the server it is connected to.
    std::unique_ptr<TestWindowManager> m_windowManager;
    FocusProgram m_first = FocusProgram::first();
    FocusProgram m_second = FocusProgram::second();

    // Any name other than "first" yields the second program.
    const FocusProgram &program(const QString &which) const
    {
        return which == QLatin1String("first") ? m_first : m_second;
    }

    /// A watcher started while no window is in front.
    std::unique_ptr<X11ForegroundWatcher> startWatcher()
    {
        // Clears what the previous test left in front before the watcher reads its initial state.
        // The first activation in a test is then a change, even for the program that was in front
        // last.
        m_windowManager->setActive(0);
        auto watcher = std::make_unique<X11ForegroundWatcher>(m_desktop.displayName());
        // Yields null when the watcher is unavailable or still sees a window in front, so callers
        // check the pointer before use.
        if (!watcher->isAvailable() || !watcher->current().isEmpty())
            return {};
        return watcher;
    }

    // xdotool's windowactivate asks the window manager to bring the window forward, so it needs
    // m_windowManager running.
    bool activateWithXdotool(std::uint32_t window)
    {
        return m_desktop.xdotool({QStringLiteral("windowactivate"), QString::number(window)});
    }

private slots:
    void initTestCase()
    {
        qRegisterMetaType<ForegroundApplication>();
        // A skip here skips every test of the class, as none can run without the server.
        if (const QString error = m_desktop.start(zt::desktop::DesktopSession::Tray::None);
            !error.isEmpty())
            QSKIP(qPrintable(error));
        // Connected before the programs start, so that it is there to manage their windows as they
        // appear.
        m_windowManager = std::make_unique<TestWindowManager>(m_desktop.displayName());
        QVERIFY(m_windowManager->isConnected());
        const QString display = m_desktop.displayName();
        QCOMPARE(m_first.start(display, {QStringLiteral("First one"), QStringLiteral("First two")}),
                 QString());
        QCOMPARE(m_second.start(display, {QStringLiteral("Second one")}), QString());
        // Two windows of the first program and one of the second. Waiting for all three keeps the
        // tests from starting while some are still unmanaged.
        QTRY_COMPARE(m_windowManager->clients().size(), 3);
    }

    // Stops the programs while the window manager and the server are still there; those go later,
    // with the members.
    void cleanupTestCase()
    {
        m_first.stop();
        m_second.stop();
    }

    // The first program appears in two rows, and each still expects one change, because
    // startWatcher clears the front window between them.
    void reportsTheApplicationBroughtToTheFront_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<bool>("byXdotool");
        QTest::newRow("first, by xdotool") << "first" << true;
        QTest::newRow("second, by xdotool") << "second" << true;
        QTest::newRow("first, by a pager's message") << "first" << false;
    }

    void reportsTheApplicationBroughtToTheFront()
    {
        QFETCH(QString, which);
        QFETCH(bool, byXdotool);
        const auto watcher = startWatcher();
        QVERIFY(watcher);
        QSignalSpy changes(watcher.get(), &ForegroundWatcher::foregroundChanged);
        const FocusProgram &expected = program(which);
        if (byXdotool)
            QVERIFY(activateWithXdotool(expected.windows.first()));
        else
            m_windowManager->requestActive(expected.windows.first());
        QTRY_COMPARE(changes.size(), 1);
        const auto front = changes.first().first().value<ForegroundApplication>();
        QCOMPARE(shown(front), shown(expected.application()));
        // The signal's argument and current() have to agree once the change is reported.
        QCOMPARE(watcher->current(), front);
    }

    void aSandboxsOwnProcessNumberIsNotTaken()
    {
        // A program in a sandbox names its process by the sandbox's numbers: the server's own
        // knowledge of the connection's process is taken over it.
        FocusProgram sandboxed = FocusProgram::second();
        // The program claims process number 2. As shown() includes the number, a watcher that
        // believed the claim would fail the comparison with application() below.
        QCOMPARE(sandboxed.start(m_desktop.displayName(), {QStringLiteral("Sandboxed")},
                                 {QStringLiteral("--claimed-pid=2")}),
                 QString());
        const auto watcher = startWatcher();
        QVERIFY(watcher);
        QSignalSpy changes(watcher.get(), &ForegroundWatcher::foregroundChanged);
        m_windowManager->requestActive(sandboxed.windows.first());
        QTRY_COMPARE(changes.size(), 1);
        QCOMPARE(shown(watcher->current()), shown(sandboxed.application()));
        sandboxed.stop();
        // Waits until the extra window is gone, so that later tests find the usual three again.
        QTRY_COMPARE(m_windowManager->clients().size(), 3);
    }

    void anotherWindowOfTheSameApplicationIsNoChange()
    {
        const auto watcher = startWatcher();
        QVERIFY(watcher);
        QSignalSpy changes(watcher.get(), &ForegroundWatcher::foregroundChanged);
        QVERIFY(activateWithXdotool(m_first.windows[0]));
        QTRY_COMPARE(changes.size(), 1);
        QVERIFY(activateWithXdotool(m_first.windows[1]));
        QVERIFY(activateWithXdotool(m_second.windows[0]));
        // The second program's report is the next one: the first's other window gave none.
        QTRY_COMPARE(changes.size(), 2);
        QCOMPARE(shown(changes.last().first().value<ForegroundApplication>()),
                 shown(m_second.application()));
    }

    void noWindowInFrontIsReportedEmpty()
    {
        const auto watcher = startWatcher();
        QVERIFY(watcher);
        QSignalSpy changes(watcher.get(), &ForegroundWatcher::foregroundChanged);
        // A window has to be in front first: startWatcher begins with none, so going to none at
        // once would be no change.
        m_windowManager->setActive(m_second.windows[0]);
        QTRY_COMPARE(changes.size(), 1);
        m_windowManager->setActive(0);
        QTRY_COMPARE(changes.size(), 2);
        QVERIFY(changes.last().first().value<ForegroundApplication>().isEmpty());
        QVERIFY(watcher->current().isEmpty());
    }

    void listsEachRunningApplicationOnceWithItsIcon()
    {
        const auto watcher = startWatcher();
        QVERIFY(watcher);
        const QList<RunningApplication> running = watcher->runningApplications();
        // Three windows, two applications: the first program is listed once, under the title of
        // its first window.
        QCOMPARE(running.size(), 2);
        QCOMPARE(shown(running[0].application), shown(m_first.application()));
        QCOMPARE(running[0].title, QStringLiteral("First one"));
        QCOMPARE(shown(running[1].application), shown(m_second.application()));
        QCOMPARE(running[1].title, QStringLiteral("Second one"));
        // Of the sizes 16 and 48, the smallest that is at least 32 pixels; the colour of each
        // program as it drew it.
        QCOMPARE(running[0].icon.size(), QSize(48, 48));
        // Colours are 0xAARRGGBB, so the leading ff means fully opaque.
        QCOMPARE(running[0].icon.pixel(10, 10), QRgb(0xff2060c0));
        QCOMPARE(running[1].icon.pixel(10, 10), QRgb(0xffc04020));
    }

    // An icon is a run of 32-bit words: width, height, then one word for each pixel, with further
    // sizes following in the same form.
    void iconsOtherProgramsGotWrong_data()
    {
        QTest::addColumn<QList<std::uint32_t>>("words");
        QTest::addColumn<QSize>("size");
        QTest::newRow("no pixels") << QList<std::uint32_t>{} << QSize(0, 0);
        // 64 by 64 calls for 4096 pixels, and only three follow.
        QTest::newRow("fewer pixels than its size")
            << QList<std::uint32_t>{64, 64, 1, 2, 3} << QSize(0, 0);
        QTest::newRow("a side beyond any icon")
            << QList<std::uint32_t>{100000, 1, 7} << QSize(0, 0);
        // The first six words are a whole 2 by 2 icon. The next size has both sides 0xffffffff,
        // whose product wraps to 1 in 32 bits and would seem to match the single word left, so the
        // pixel count must not be taken in 32 bits. The good icon is still expected.
        QTest::newRow("a good size, then a broken one")
            << QList<std::uint32_t>{2, 2, 1, 2, 3, 4, 0xffffffff, 0xffffffff, 9} << QSize(2, 2);
    }

    void iconsOtherProgramsGotWrong()
    {
        QFETCH(QList<std::uint32_t>, words);
        QFETCH(QSize, size);
        const auto watcher = startWatcher();
        QVERIFY(watcher);
        const std::uint32_t window = m_second.windows[0];
        m_windowManager->setIcon(window, words);
        const QList<RunningApplication> running = watcher->runningApplications();
        // Put back before the checks, because a failing QCOMPARE leaves the function at once and
        // the next row would start with the broken icon. This is a single pixel, not the icon the
        // program drew; the test that needs the drawn one is declared earlier and has run by now.
        m_windowManager->setIcon(window, {1, 1, 0xffc04020});
        QCOMPARE(running.size(), 2);
        // QSize(0, 0) is the size of a null image, so those rows expect the application to stay
        // listed, only without an icon.
        QCOMPARE(running[1].icon.size(), size);
    }
};

// Runs without a GUI application object, so the test process itself needs no display; only the
// watcher, the window manager and the programs connect to the server.
QTEST_GUILESS_MAIN(TestForegroundWatcherX11)
#include "test_foreground_watcher_x11.moc"
