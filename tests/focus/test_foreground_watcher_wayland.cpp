// SPDX-License-Identifier: GPL-3.0-or-later
// The Wayland watcher over a compositor of the test's own that offers one window list: the
// wlroots one or KDE's.
#include "focus/foreground_watcher_wayland.h"
#include "tests/focus/test_window_list_compositor.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace zt;
using zt::focus_test::WindowListCompositor;
using List = WindowListCompositor::List;

namespace {

// Just a name, not a path: compositor and watcher both look it up under XDG_RUNTIME_DIR, so
// initTestCase has to set that folder before either exists.
const QString SOCKET = QStringLiteral("zt-window-list");

// Each spy entry holds the arguments of one emission, and the first is the application. The index
// must be below changes.size(), so callers wait for the count before they ask.
QString nameIn(const QSignalSpy &changes, qsizetype at)
{
    return changes.at(at).first().value<ForegroundApplication>().name;
}

} // namespace

// Each test opens a compositor first and a watcher on the same socket second. As locals go in
// reverse order, the watcher leaves before its compositor, and the socket name is free for the
// next test. Changes arrive through the event loop, so they are awaited with QTRY_COMPARE.
class TestForegroundWatcherWayland : public QObject
{
    Q_OBJECT

    QTemporaryDir m_runtime;

    // Runs a test once for each kind of window list, so what that test expects has to hold for
    // both.
    static void bothLists()
    {
        QTest::addColumn<List>("list");
        QTest::newRow("wlroots") << List::Wlroots;
        QTest::newRow("KDE") << List::Plasma;
    }

private slots:
    void initTestCase()
    {
        // QSignalSpy keeps signal arguments as QVariant, from which nameIn takes this type back.
        qRegisterMetaType<ForegroundApplication>();
        // The compositor's socket and the watcher's connection meet in this folder.
        QVERIFY(m_runtime.isValid());
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    }

    void followsTheActiveWindow_data() { bothLists(); }

    void followsTheActiveWindow()
    {
        QFETCH(List, list);
        WindowListCompositor compositor(SOCKET, list);
        QVERIFY(compositor.isListening());
        const int first =
            compositor.open(QStringLiteral("org.example.First"), QStringLiteral("One"));
        const int firstAgain =
            compositor.open(QStringLiteral("org.example.First"), QStringLiteral("Two"));
        const int second =
            compositor.open(QStringLiteral("org.example.Second"), QStringLiteral("Three"));
        // Activated before the watcher connects, so the watcher has to learn it from the initial
        // state and not from a later change.
        compositor.activate(second);

        WaylandForegroundWatcher watcher(SOCKET);
        QVERIFY(watcher.isAvailable());
        QCOMPARE(watcher.unavailableKey(), QString());
        // The window list as it stood when the watcher came.
        QCOMPARE(watcher.current().name, QStringLiteral("org.example.Second"));
        // Made after the initial state was read, so the counts below cover only the changes that
        // the test causes.
        QSignalSpy changes(&watcher, &ForegroundWatcher::foregroundChanged);

        compositor.activate(first);
        QTRY_COMPARE(changes.size(), 1);
        QCOMPARE(nameIn(changes, 0), QStringLiteral("org.example.First"));
        // The same application's other window, then another application: one report, the
        // other application's.
        compositor.activate(firstAgain);
        // Had the step to firstAgain been reported, entry 1 would name org.example.First and the
        // check below would fail.
        compositor.activate(second);
        QTRY_COMPARE(changes.size(), 2);
        QCOMPARE(nameIn(changes, 1), QStringLiteral("org.example.Second"));
        // The window in front closes: none is in front until the compositor says which is.
        compositor.close(second);
        // Closing the front window counts as a change of its own, with an empty application, which
        // makes this the third report.
        QTRY_COMPARE(changes.size(), 3);
        QVERIFY(watcher.current().isEmpty());
        // The window whose activation gave no report above gives one now, because nothing was in
        // front before it.
        compositor.activate(firstAgain);
        QTRY_COMPARE(changes.size(), 4);
        QCOMPARE(nameIn(changes, 3), QStringLiteral("org.example.First"));
    }

    void listsEachApplicationOnce_data() { bothLists(); }

    void listsEachApplicationOnce()
    {
        QFETCH(List, list);
        WindowListCompositor compositor(SOCKET, list);
        QVERIFY(compositor.isListening());
        compositor.open(QStringLiteral("org.example.First"), QStringLiteral("One"));
        // One window exists before the watcher and two come after it, so the list has to join the
        // initial state with later news.
        WaylandForegroundWatcher watcher(SOCKET);
        QSignalSpy changes(&watcher, &ForegroundWatcher::foregroundChanged);
        compositor.open(QStringLiteral("org.example.First"), QStringLiteral("Two"));
        const int second =
            compositor.open(QStringLiteral("org.example.Second"), QStringLiteral("Three"));
        // A window opened later is known once it is in front.
        compositor.activate(second);
        QTRY_COMPARE(changes.size(), 1);
        const QList<RunningApplication> running = watcher.runningApplications();
        // Three windows make two entries: "One" and "Two" share an application, and the title kept
        // is that of the window opened first.
        QCOMPARE(running.size(), 2);
        QCOMPARE(running[0].application.name, QStringLiteral("org.example.First"));
        QCOMPARE(running[0].title, QStringLiteral("One"));
        QCOMPARE(running[1].application.name, QStringLiteral("org.example.Second"));
        QCOMPARE(running[1].title, QStringLiteral("Three"));
    }

    void compositorGoneLeavesNothingInFront()
    {
        // Held by pointer so that the test can end the compositor while the watcher lives on.
        auto compositor = std::make_unique<WindowListCompositor>(SOCKET, List::Wlroots);
        QVERIFY(compositor->isListening());
        compositor->activate(compositor->open(QStringLiteral("org.example.First"), {}));
        WaylandForegroundWatcher watcher(SOCKET);
        QVERIFY(!watcher.current().isEmpty());
        QSignalSpy changes(&watcher, &ForegroundWatcher::foregroundChanged);
        compositor.reset();
        // Losing the connection is reported like any other change, once and with an empty
        // application.
        QTRY_COMPARE(changes.size(), 1);
        QVERIFY(watcher.current().isEmpty());
    }

    void kdeTellsTheProcessAndItsExecutable()
    {
        WindowListCompositor compositor(SOCKET, List::Plasma);
        QVERIFY(compositor.isListening());
        // The test passes its own process number, since it knows which executable belongs to it.
        const qint64 pid = QCoreApplication::applicationPid();
        compositor.activate(
            compositor.open(QStringLiteral("org.example.Tests"), QStringLiteral("One"), pid));
        WaylandForegroundWatcher watcher(SOCKET);
        const ForegroundApplication front = watcher.current();
        QCOMPARE(front.pid, pid);
        // Symbolic links are resolved in the expected path, so the watcher has to name the real
        // file.
        QCOMPARE(front.path,
                 QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath());
        // With a process known, the name is the executable's file name; in the tests above, which
        // give no process, it is the window's application id. That id still arrives here as
        // windowClass.
        QCOMPARE(front.name, QFileInfo(QCoreApplication::applicationFilePath()).fileName());
        QCOMPARE(front.windowClass, QStringLiteral("org.example.Tests"));
    }
};

QTEST_GUILESS_MAIN(TestForegroundWatcherWayland)
#include "test_foreground_watcher_wayland.moc"
