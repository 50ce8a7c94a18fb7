// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tests/desktop/x_display.h"

#include <QProcess>
#include <QString>
#include <memory>

namespace zt::desktop {

/// A desktop of its own for one test: an Xvfb server on a free display number, with or without
/// a system-tray host, and a connection to look at it. Everything it started ends with it.
class DesktopSession
{
public:
    enum class Tray
    {
        Host,
        None
    };

    DesktopSession() = default;
    ~DesktopSession();
    DesktopSession(const DesktopSession &) = delete;
    DesktopSession &operator=(const DesktopSession &) = delete;

    /// Starts the server (and the tray host) and waits until they are ready; on failure yields
    /// the reason, which names scripts/setup when a tool is missing.
    QString start(Tray tray);

    /// ":N", for the DISPLAY of the programs started on this desktop.
    QString displayName() const { return m_displayName; }
    XDisplay &x() { return *m_x; }
    /// The tray host's process id (its windows carry it), or -1 without a host.
    qint64 trayHostPid() const;

    /// Runs xdotool on this desktop and waits for it; yields whether it succeeded.
    bool xdotool(const QStringList &arguments) const;
    /// Moves the pointer to `point` (root coordinates) and waits until it is there.
    bool pointTo(const QPoint &point) const;
    /// Clicks `button` at the centre of `rect` (root coordinates), after moving the pointer there.
    bool clickAt(const QRect &rect, int button) const;

private:
    QString startServer();
    QString startTrayHost();

    QProcess m_server;
    QProcess m_trayHost;
    QString m_displayName;
    std::unique_ptr<XDisplay> m_x;
};

} // namespace zt::desktop
