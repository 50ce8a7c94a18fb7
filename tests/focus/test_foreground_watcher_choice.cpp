// SPDX-License-Identifier: GPL-3.0-or-later
// Which watcher the session gets: Wayland where WAYLAND_DISPLAY names a compositor (unavailable,
// with its own message, where the compositor offers no window list: Weston's headless one
// here), X11 where DISPLAY names a server, and a message key wherever neither tells.
#include "focus/foreground_watcher.h"
#include "focus/foreground_watcher_wayland.h"
#include "tests/desktop/desktop_session.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <limits>

using namespace zt;

namespace {

/// A Weston compositor without a screen, on a socket of its own; it offers no window list.
class HeadlessCompositor
{
public:
    ~HeadlessCompositor()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished();
    }

    /// Starts it and waits for its socket; yields why it failed, or nothing.
    QString start()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("weston")).isEmpty())
            return QStringLiteral("weston is not installed: run scripts/setup");
        if (!m_runtime.isValid())
            return QStringLiteral("no folder for the compositor's socket");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("DISPLAY"));
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(QStringLiteral("weston"),
                        {QStringLiteral("--backend=headless-backend.so"),
                         QStringLiteral("--socket=zt-focus"), QStringLiteral("--no-config"),
                         QStringLiteral("--idle-time=0")});
        // The socket appears once the compositor takes connections.
        const QDeadlineTimer deadline(20000);
        while (!QFile::exists(socket())) {
            if (m_process.state() == QProcess::NotRunning || deadline.hasExpired())
                return QStringLiteral("weston did not start: ") +
                       QString::fromLocal8Bit(m_process.readAll());
            m_process.waitForFinished(20);
        }
        return {};
    }

    /// The socket's full path, which WAYLAND_DISPLAY may name as it is.
    QString socket() const { return m_runtime.filePath(QStringLiteral("zt-focus")); }

private:
    QTemporaryDir m_runtime;
    QProcess m_process;
};

/// Sets (or, for an empty value, removes) an environment variable until the end of the scope.
class ScopedVariable
{
public:
    ScopedVariable(const char *name, const QString &value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value.toLocal8Bit());
    }
    ~ScopedVariable()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char *m_name;
    bool m_had;
    QByteArray m_old;
};

} // namespace

class TestForegroundWatcherChoice : public QObject
{
    Q_OBJECT

    zt::desktop::DesktopSession m_desktop;
    QString m_desktopError;
    HeadlessCompositor m_compositor;
    QString m_compositorError;

    /// What a row names: "xvfb" and "weston" stand for the test's own server and compositor.
    QString resolve(const QString &value) const
    {
        if (value == QLatin1String("xvfb"))
            return m_desktop.displayName();
        if (value == QLatin1String("weston"))
            return m_compositor.socket();
        return value;
    }

private slots:
    void initTestCase()
    {
        m_desktopError = m_desktop.start(zt::desktop::DesktopSession::Tray::None);
        m_compositorError = m_compositor.start();
    }

    void waylandWithoutWindowListSaysSo()
    {
        if (!m_compositorError.isEmpty())
            QSKIP(qPrintable(m_compositorError));
        WaylandForegroundWatcher watcher(m_compositor.socket());
        QVERIFY(watcher.isConnected());
        QVERIFY(!watcher.isAvailable());
        QCOMPARE(watcher.unavailableKey(), QStringLiteral("followUnavailableWayland"));
        QVERIFY(watcher.current().isEmpty());
        QVERIFY(watcher.runningApplications().isEmpty());
    }

    void picksByTheSession_data()
    {
        QTest::addColumn<QString>("wayland");
        QTest::addColumn<QString>("x11");
        QTest::addColumn<bool>("available");
        QTest::addColumn<QString>("key");
        QTest::newRow("X11") << ""
                             << "xvfb" << true << "";
        QTest::newRow("Wayland without a window list, X11 beside it")
            << "weston"
            << "xvfb" << false << "followUnavailableWayland";
        QTest::newRow("no compositor at the Wayland socket: X11") << "/nonexistent/zt-focus"
                                                                  << "xvfb" << true << "";
        QTest::newRow("no compositor and no X11") << "/nonexistent/zt-focus"
                                                  << "" << false << "followUnavailable";
        QTest::newRow("an X11 server that is not there")
            << ""
            << ":" + QString::number(std::numeric_limits<int>::max()) << false
            << "followUnavailable";
        QTest::newRow("no desktop at all") << ""
                                           << "" << false << "followUnavailable";
    }

    void picksByTheSession()
    {
        QFETCH(QString, wayland);
        QFETCH(QString, x11);
        QFETCH(bool, available);
        QFETCH(QString, key);
        if (x11 == QLatin1String("xvfb") && !m_desktopError.isEmpty())
            QSKIP(qPrintable(m_desktopError));
        if (wayland == QLatin1String("weston") && !m_compositorError.isEmpty())
            QSKIP(qPrintable(m_compositorError));
        const ScopedVariable waylandDisplay("WAYLAND_DISPLAY", resolve(wayland));
        const ScopedVariable display("DISPLAY", resolve(x11));
        const auto watcher = ForegroundWatcher::create();
        QVERIFY(watcher);
        QCOMPARE(watcher->isAvailable(), available);
        QCOMPARE(watcher->unavailableKey(), key);
        if (!available) {
            QVERIFY(watcher->current().isEmpty());
            QVERIFY(watcher->runningApplications().isEmpty());
        }
    }
};

QTEST_GUILESS_MAIN(TestForegroundWatcherChoice)
#include "test_foreground_watcher_choice.moc"
