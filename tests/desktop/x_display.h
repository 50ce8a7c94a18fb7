// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>

// Xlib's own header stays in the source file: its macros (None, Bool, Status) clash with Qt's.
struct _XDisplay;

namespace zt::desktop {

/// A window's id on the X server, as Xlib names it.
using XWindow = unsigned long;

/// One client connection to an X server, for looking at other programs' windows from outside
/// and sending them what a window manager or the user would.
class XDisplay
{
public:
    /// Connects to `displayName` (":N"); `isOpen` tells whether it worked.
    explicit XDisplay(const QString &displayName);
    ~XDisplay();
    XDisplay(const XDisplay &) = delete;
    XDisplay &operator=(const XDisplay &) = delete;

    bool isOpen() const { return m_display != nullptr; }

    /// The window that holds the system-tray selection of screen 0, or 0 while no tray host runs.
    XWindow trayOwner() const;
    /// Every window of the server whose _NET_WM_PID is `pid`, at any depth.
    QList<XWindow> windowsOfPid(qint64 pid) const;
    /// The _NET_WM_PID of a window, or -1.
    qint64 pidOf(XWindow window) const;
    /// The ancestor of `window` that is a child of the root (the window itself when it is one).
    XWindow topLevelOf(XWindow window) const;
    /// The class part of WM_CLASS, empty when the window has none.
    QString windowClass(XWindow window) const;
    /// Whether the window and all its ancestors are mapped.
    bool isViewable(XWindow window) const;
    /// Whether the window bypasses the window manager (menus, tooltips).
    bool isOverrideRedirect(XWindow window) const;
    /// Whether _NET_WM_WINDOW_TYPE names `type` (such as "_NET_WM_WINDOW_TYPE_POPUP_MENU").
    bool hasWindowType(XWindow window, const char *type) const;
    /// Whether the window carries the property `name`.
    bool hasProperty(XWindow window, const char *name) const;
    /// The window's rectangle in root coordinates; empty when the window is gone.
    QRect rootGeometry(XWindow window) const;
    /// Where the pointer is, in root coordinates.
    QPoint pointer() const;
    /// The screen's pixels in `rect`, as the user sees them.
    QImage grab(const QRect &rect) const;

    /// Asks the window to close as a window manager does for its close button (WM_DELETE_WINDOW).
    void sendDeleteWindow(XWindow window);
    /// Starts listening for the requests that clients send to the window manager via the root.
    void watchRootRequests();
    /// Whether `window` asked to be iconified (WM_CHANGE_STATE, iconic) since the watch began.
    bool askedToIconify(XWindow window);
    /// Starts listening for startup notification messages (sent to the root).
    void watchStartupMessages();
    /// The startup notification messages (such as "remove: ID=...") received since the watch
    /// began, each put together from its pieces.
    QList<QByteArray> startupMessages();

private:
    void readEvents();

    unsigned long atom(const char *name) const;
    XWindow root() const;

    _XDisplay *m_display = nullptr;
    QList<XWindow> m_iconifyRequests;
    QHash<XWindow, QByteArray> m_startupPieces;
    QList<QByteArray> m_startupMessages;
};

} // namespace zt::desktop
