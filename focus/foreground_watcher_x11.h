// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "focus/foreground_watcher.h"

#include <cstdint>

// xcb's own header stays in the source file; the connection is only named here.
struct xcb_connection_t;
class QSocketNotifier;

namespace zt {

/// The watcher of an X11 desktop: follows _NET_ACTIVE_WINDOW on the root window over a
/// connection of its own (never the one of Qt's platform), and tells the application of the
/// window in front from its _NET_WM_PID, WM_CLASS and the process's executable.
class X11ForegroundWatcher : public ForegroundWatcher
{
    Q_OBJECT
public:
    /// Connects to `displayName` (":N"), or to DISPLAY when empty; unavailable when that fails.
    explicit X11ForegroundWatcher(const QString &displayName = {}, QObject *parent = nullptr);
    ~X11ForegroundWatcher() override;

    bool isAvailable() const override;
    QString unavailableKey() const override;
    ForegroundApplication current() const override { return m_current; }
    QList<RunningApplication> runningApplications() const override;

    /// The atoms the watcher asks the server about, interned once, and what the server offers.
    struct Atoms
    {
        std::uint32_t activeWindow = 0;
        std::uint32_t clientList = 0;
        std::uint32_t pid = 0;
        std::uint32_t name = 0;
        std::uint32_t icon = 0;
        std::uint32_t utf8 = 0;
        /// Whether the server tells each connection's process (its X-Resource extension).
        bool hasResources = false;
    };

private:
    void readEvents();
    void updateFront();
    /// Reads later what queries left in the connection's queue (no socket wake-up comes for it).
    void readQueuedLater() const;

    xcb_connection_t *m_connection = nullptr;
    std::uint32_t m_root = 0;
    Atoms m_atoms;
    QSocketNotifier *m_notifier = nullptr;
    ForegroundApplication m_current;
};

} // namespace zt
