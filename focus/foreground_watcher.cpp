// SPDX-License-Identifier: GPL-3.0-or-later
#include "focus/foreground_watcher.h"

#include "focus/platform_watchers.h"

#if defined(ZT_HAVE_XCB)
#include "focus/foreground_watcher_x11.h"
#endif
#if defined(ZT_HAVE_WAYLAND)
#include "focus/foreground_watcher_wayland.h"
#endif

namespace zt {

namespace {

std::unique_ptr<ForegroundWatcher> unavailable(const char *key, QObject *parent)
{
    return std::make_unique<UnavailableWatcher>(QString::fromLatin1(key), parent);
}

} // namespace

std::unique_ptr<ForegroundWatcher> ForegroundWatcher::create(QObject *parent)
{
#if defined(Q_OS_WIN)
    return createWindowsWatcher(parent);
#elif defined(Q_OS_MACOS)
    return createMacWatcher(parent);
#else
    // A Wayland session tells only through its compositor; its X11 server (for older programs)
    // sees none of the Wayland windows, so it is no fallback there.
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
#if defined(ZT_HAVE_WAYLAND)
        auto watcher = std::make_unique<WaylandForegroundWatcher>(QString(), parent);
        if (watcher->isConnected() || qEnvironmentVariableIsEmpty("DISPLAY"))
            return watcher;
#else
        return unavailable("followUnavailableWayland", parent);
#endif
    }
    if (!qEnvironmentVariableIsEmpty("DISPLAY")) {
#if defined(ZT_HAVE_XCB)
        auto watcher = std::make_unique<X11ForegroundWatcher>(QString(), parent);
        if (watcher->isAvailable())
            return watcher;
#endif
    }
    return unavailable("followUnavailable", parent);
#endif
}

} // namespace zt
