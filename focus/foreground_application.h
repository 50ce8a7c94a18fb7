// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace zt {

/// The application whose window is in front of the others, as the desktop tells it. Every
/// member may be empty where the platform does not tell it (a Wayland compositor names an
/// application id, not an executable).
struct ForegroundApplication
{
    /// The executable's full path.
    QString path;
    /// The executable's file name; on Wayland the application id.
    QString name;
    /// The window's class and instance (X11's WM_CLASS).
    QString windowClass;
    QString windowInstance;
    /// The process; 0 when unknown.
    qint64 pid = 0;

    /// Whether nothing is known of it (the desktop shows no window in front).
    bool isEmpty() const { return path.isEmpty() && name.isEmpty() && windowClass.isEmpty(); }

    friend bool operator==(const ForegroundApplication &, const ForegroundApplication &) = default;
};

} // namespace zt
