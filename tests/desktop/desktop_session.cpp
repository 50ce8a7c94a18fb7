// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/desktop/desktop_session.h"

#include <QDeadlineTimer>
#include <QStandardPaths>

namespace zt::desktop {

namespace {

constexpr int READY_MS = 20000;

QString missingTool(const QString &tool)
{
    return QStringLiteral("%1 is not installed: run scripts/setup").arg(tool);
}

void stop(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(3000);
    }
}

} // namespace

DesktopSession::~DesktopSession()
{
    // The connection goes first, so that the server does not wait on a client while it ends.
    m_x.reset();
    stop(m_trayHost);
    stop(m_server);
}

QString DesktopSession::start(Tray tray)
{
    for (const char *tool : {"Xvfb", "trayer", "xdotool"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return missingTool(QString::fromLatin1(tool));
    if (QString error = startServer(); !error.isEmpty())
        return error;
    if (tray == Tray::Host)
        return startTrayHost();
    return {};
}

QString DesktopSession::startServer()
{
    // -displayfd picks a free display number and writes it once the server takes connections,
    // so parallel tests never share a display nor wait for a fixed time.
    m_server.start(QStringLiteral("Xvfb"),
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                    QStringLiteral("0"), QStringLiteral("1600x1000x24"),
                    QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                    QStringLiteral("-noreset")});
    if (!m_server.waitForStarted(READY_MS))
        return QStringLiteral("Xvfb does not start: run scripts/setup");
    QByteArray number;
    const QDeadlineTimer deadline(READY_MS);
    while (!number.contains('\n') && !deadline.hasExpired()) {
        if (m_server.state() == QProcess::NotRunning)
            return QStringLiteral("Xvfb ended: ") + QString::fromLocal8Bit(m_server.readAll());
        m_server.waitForReadyRead(int(deadline.remainingTime()));
        number += m_server.readAllStandardOutput();
    }
    if (!number.contains('\n'))
        return QStringLiteral("Xvfb gave no display number in time");
    m_displayName = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
    m_x = std::make_unique<XDisplay>(m_displayName);
    if (!m_x->isOpen())
        return QStringLiteral("cannot connect to Xvfb on ") + m_displayName;
    return {};
}

QString DesktopSession::startTrayHost()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_displayName);
    env.insert(QStringLiteral("NO_AT_BRIDGE"), QStringLiteral("1"));
    m_trayHost.setProcessEnvironment(env);
    m_trayHost.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A panel along the top right, as a tray sits on many Linux desktops.
    m_trayHost.start(QStringLiteral("trayer"),
                     {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"),
                      QStringLiteral("right"), QStringLiteral("--widthtype"),
                      QStringLiteral("pixel"), QStringLiteral("--width"), QStringLiteral("200"),
                      QStringLiteral("--heighttype"), QStringLiteral("pixel"),
                      QStringLiteral("--height"), QStringLiteral("32")});
    if (!m_trayHost.waitForStarted(READY_MS))
        return QStringLiteral("trayer does not start: run scripts/setup");
    // The host is ready when it owns the tray selection; nothing tells the test, so it looks.
    const QDeadlineTimer deadline(READY_MS);
    while (m_x->trayOwner() == 0) {
        if (m_trayHost.state() == QProcess::NotRunning)
            return QStringLiteral("trayer ended before it held the tray");
        if (deadline.hasExpired())
            return QStringLiteral("trayer did not take the tray selection in time");
        m_trayHost.waitForFinished(20);
    }
    return {};
}

qint64 DesktopSession::trayHostPid() const
{
    return m_trayHost.state() == QProcess::NotRunning ? -1 : m_trayHost.processId();
}

bool DesktopSession::xdotool(const QStringList &arguments) const
{
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_displayName);
    tool.setProcessEnvironment(env);
    tool.setProcessChannelMode(QProcess::ForwardedChannels);
    tool.start(QStringLiteral("xdotool"), arguments);
    return tool.waitForFinished(10000) && tool.exitStatus() == QProcess::NormalExit &&
           tool.exitCode() == 0;
}

bool DesktopSession::pointTo(const QPoint &point) const
{
    // xdotool's --sync waits for a motion that never comes when the pointer is there already.
    if (m_x->pointer() == point)
        return true;
    return xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"),
                    QString::number(point.x()), QString::number(point.y())});
}

bool DesktopSession::clickAt(const QRect &rect, int button) const
{
    return pointTo(rect.center()) && xdotool({QStringLiteral("click"), QString::number(button)});
}

} // namespace zt::desktop
