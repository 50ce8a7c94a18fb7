// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/desktop/x_display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace zt::desktop {

namespace {

// Windows of other programs come and go between a listing and a query about them: a query on a
// window that is gone yields nothing instead of ending the test.
int ignoreErrors(Display *, XErrorEvent *)
{
    return 0;
}

// One property's items, freed by Xlib when the holder goes.
struct Property
{
    // Stays null until a read fills it. Use a fresh holder for each read: a second read into the
    // same one would lose the first buffer unfreed.
    unsigned char *data = nullptr;
    unsigned long count = 0;
    int format = 0;
    ~Property()
    {
        if (data)
            XFree(data);
    }
};

// True needs a property that exists, has the asked type and holds at least one item. On a type
// mismatch Xlib still reports Success but returns no items, so the count decides. The length 1024
// is in 32-bit units, so at most 4096 bytes are read.
bool readProperty(Display *display, Window window, Atom name, Atom type, Property &out)
{
    Atom actualType = 0;
    unsigned long after = 0;
    const int status = XGetWindowProperty(display, window, name, 0, 1024, False, type, &actualType,
                                          &out.format, &out.count, &after, &out.data);
    return status == Success && out.data && out.count > 0;
}

// Appends the descendants depth first, each child before its own children; the starting window
// itself is not added. A window that vanishes during the walk ends just its own branch.
void collect(Display *display, Window window, QList<Window> &out)
{
    Window rootReturn = 0;
    Window parent = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &rootReturn, &parent, &children, &count))
        return;
    for (unsigned int i = 0; i < count; ++i) {
        out.append(children[i]);
        collect(display, children[i], out);
    }
    if (children)
        XFree(children);
}

} // namespace

XDisplay::XDisplay(const QString &displayName)
{
    // The handler is global to the process, so it also covers other Xlib connections. A failed
    // open does not go through it: XOpenDisplay returns null, which isOpen reports.
    XSetErrorHandler(ignoreErrors);
    m_display = XOpenDisplay(displayName.toLocal8Bit().constData());
}

XDisplay::~XDisplay()
{
    if (m_display)
        XCloseDisplay(m_display);
}

unsigned long XDisplay::atom(const char *name) const
{
    return XInternAtom(m_display, name, False);
}

XWindow XDisplay::root() const
{
    return DefaultRootWindow(m_display);
}

XWindow XDisplay::trayOwner() const
{
    return XGetSelectionOwner(m_display, atom("_NET_SYSTEM_TRAY_S0"));
}

QList<XWindow> XDisplay::windowsOfPid(qint64 pid) const
{
    QList<Window> all;
    collect(m_display, root(), all);
    QList<XWindow> found;
    for (Window window : all)
        if (pidOf(window) == pid)
            found.append(window);
    return found;
}

qint64 XDisplay::pidOf(XWindow window) const
{
    Property pid;
    if (!readProperty(m_display, window, atom("_NET_WM_PID"), XA_CARDINAL, pid) || pid.format != 32)
        return -1;
    // Xlib hands out items of format 32 as an array of long, which is 8 bytes wide on 64-bit
    // Linux, so the cast must be to unsigned long and not to a 32-bit type.
    return qint64(*reinterpret_cast<unsigned long *>(pid.data));
}

XWindow XDisplay::topLevelOf(XWindow window) const
{
    // Climbs one parent at a time. For a client inside a window manager's frame, the first turn
    // moves to the frame, the second finds the root above it and returns the frame. Starting from
    // the root gives 0: its parent is 0, and the query on that fails.
    for (;;) {
        Window rootReturn = 0;
        Window parent = 0;
        Window *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(m_display, window, &rootReturn, &parent, &children, &count))
            return 0;
        if (children)
            XFree(children);
        if (parent == rootReturn)
            return window;
        window = parent;
    }
}

QString XDisplay::windowClass(XWindow window) const
{
    XClassHint hint{};
    if (!XGetClassHint(m_display, window, &hint))
        return {};
    const QString name = QString::fromLocal8Bit(hint.res_class);
    XFree(hint.res_name);
    XFree(hint.res_class);
    return name;
}

bool XDisplay::isViewable(XWindow window) const
{
    XWindowAttributes attributes{};
    // False also for window 0 or one that is gone, so a caller can poll with an id it has not
    // found yet.
    return XGetWindowAttributes(m_display, window, &attributes) &&
           attributes.map_state == IsViewable;
}

bool XDisplay::isOverrideRedirect(XWindow window) const
{
    XWindowAttributes attributes{};
    return XGetWindowAttributes(m_display, window, &attributes) && attributes.override_redirect;
}

bool XDisplay::hasWindowType(XWindow window, const char *type) const
{
    Property types;
    if (!readProperty(m_display, window, atom("_NET_WM_WINDOW_TYPE"), XA_ATOM, types))
        return false;
    const auto *atoms = reinterpret_cast<const Atom *>(types.data);
    const Atom wanted = atom(type);
    for (unsigned long i = 0; i < types.count; ++i)
        if (atoms[i] == wanted)
            return true;
    return false;
}

bool XDisplay::hasProperty(XWindow window, const char *name) const
{
    Property property;
    return readProperty(m_display, window, atom(name), AnyPropertyType, property);
}

QRect XDisplay::rootGeometry(XWindow window) const
{
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(m_display, window, &attributes))
        return {};
    int x = 0;
    int y = 0;
    Window child = 0;
    // The attributes give a position relative to the parent, which may be a frame, so the window's
    // own origin (0, 0) is translated to the root instead.
    XTranslateCoordinates(m_display, window, root(), 0, 0, &x, &y, &child);
    return {x, y, attributes.width, attributes.height};
}

QPoint XDisplay::pointer() const
{
    Window rootReturn = 0;
    Window child = 0;
    int x = 0;
    int y = 0;
    int windowX = 0;
    int windowY = 0;
    unsigned int buttons = 0;
    XQueryPointer(m_display, root(), &rootReturn, &child, &x, &y, &windowX, &windowY, &buttons);
    return {x, y};
}

QImage XDisplay::grab(const QRect &rect) const
{
    // The rectangle must lie within the screen; otherwise the server refuses the request and the
    // result is an empty image.
    XImage *pixels = XGetImage(m_display, root(), rect.x(), rect.y(), unsigned(rect.width()),
                               unsigned(rect.height()), AllPlanes, ZPixmap);
    if (!pixels)
        return {};
    QImage image(rect.size(), QImage::Format_RGB32);
    for (int y = 0; y < rect.height(); ++y)
        for (int x = 0; x < rect.width(); ++x)
            image.setPixel(x, y, QRgb(XGetPixel(pixels, x, y) & 0xffffff));
    XDestroyImage(pixels);
    return image;
}

void XDisplay::sendDeleteWindow(XWindow window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = atom("WM_PROTOCOLS");
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(atom("WM_DELETE_WINDOW"));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty mask the event goes to the client that created the window, whatever events it
    // selected. Without the flush it could sit in the output buffer.
    XSendEvent(m_display, window, False, NoEventMask, &event);
    XFlush(m_display);
}

void XDisplay::watchRootRequests()
{
    // Clients send their requests to the window manager to the root with one of these masks
    // (besides the redirect one, which only a window manager may hold); whoever listens for
    // them there sees the requests, with or without a window manager.
    XSelectInput(m_display, root(), StructureNotifyMask | SubstructureNotifyMask);
    XSync(m_display, False);
}

// Runs when askedToIconify or startupMessages is called; until then events wait unread. Results
// pile up in the members and are not cleared, so a later call still sees earlier ones.
void XDisplay::readEvents()
{
    // Brings in what the server has sent so far; False keeps the queued events instead of
    // discarding them.
    XSync(m_display, False);
    const Atom changeState = atom("WM_CHANGE_STATE");
    const Atom startupBegin = atom("_NET_STARTUP_INFO_BEGIN");
    const Atom startupMore = atom("_NET_STARTUP_INFO");
    while (XPending(m_display) > 0) {
        XEvent event{};
        XNextEvent(m_display, &event);
        if (event.type != ClientMessage)
            continue;
        const XClientMessageEvent &message = event.xclient;
        if (message.message_type == changeState && message.data.l[0] == IconicState)
            m_iconifyRequests.append(message.window);
        if (message.message_type != startupBegin && message.message_type != startupMore)
            continue;
        // A message comes in pieces of 20 bytes from one window; a NUL ends it.
        QByteArray &text = m_startupPieces[message.window];
        if (message.message_type == startupBegin)
            text.clear();
        const QByteArray piece(message.data.b, 20);
        // A text of 25 bytes comes as 20 bytes without a NUL, then 5 bytes with the NUL at index
        // 5. A text of exactly 20 bytes needs a second piece that starts with the NUL. Taking the
        // entry out of the hash lets the window's next message start empty.
        const qsizetype end = piece.indexOf('\0');
        text += end < 0 ? piece : piece.left(end);
        if (end >= 0)
            m_startupMessages.append(m_startupPieces.take(message.window));
    }
}

bool XDisplay::askedToIconify(XWindow window)
{
    readEvents();
    return m_iconifyRequests.contains(window);
}

void XDisplay::watchStartupMessages()
{
    XWindowAttributes attributes{};
    XGetWindowAttributes(m_display, root(), &attributes);
    // XSelectInput replaces this connection's whole mask, so the current one is added in;
    // otherwise an earlier watchRootRequests would stop working.
    XSelectInput(m_display, root(), attributes.your_event_mask | PropertyChangeMask);
    XSync(m_display, False);
}

QList<QByteArray> XDisplay::startupMessages()
{
    readEvents();
    return m_startupMessages;
}

} // namespace zt::desktop
