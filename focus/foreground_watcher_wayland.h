// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "focus/foreground_watcher.h"

#include <memory>

namespace zt {

/// The watcher of a Wayland desktop: the compositor's list of windows tells which one is
/// active, where the compositor offers such a list to other programs (wlroots-based ones, KDE's).
/// Where it offers none (GNOME's), the watcher is unavailable and says so; it never looks at the
/// screen itself.
class WaylandForegroundWatcher : public ForegroundWatcher
{
    Q_OBJECT
public:
    /// Connects to the compositor's socket `socketName`, or to WAYLAND_DISPLAY's when empty,
    /// and reads its list of windows as it stands.
    explicit WaylandForegroundWatcher(const QString &socketName = {}, QObject *parent = nullptr);
    ~WaylandForegroundWatcher() override;

    /// Whether the compositor took the connection (available or not).
    bool isConnected() const;
    bool isAvailable() const override;
    QString unavailableKey() const override;
    ForegroundApplication current() const override;
    QList<RunningApplication> runningApplications() const override;

    struct Private;

private:
    void readEvents();

    std::unique_ptr<Private> d;
};

} // namespace zt
