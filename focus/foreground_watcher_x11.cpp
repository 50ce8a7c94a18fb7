// SPDX-License-Identifier: GPL-3.0-or-later
#include "focus/foreground_watcher_x11.h"

#include "focus/process_executable.h"

#include <QMetaObject>
#include <QSet>
#include <QSocketNotifier>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>
#if defined(ZT_HAVE_XCB_RES)
#include <xcb/res.h>
#endif

namespace zt {

namespace {

// Replies from xcb are allocated with malloc and belong to the caller, so they are given back with
// free, not delete.
struct FreeReply
{
    void operator()(void *reply) const { std::free(reply); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeReply>;

// The largest property read: an icon of 512 × 512 pixels and its smaller sizes fit.
constexpr std::uint32_t MAX_PROPERTY_WORDS = 512 * 512 * 2;
// Icons beyond this side are not taken; the lists show them at a few dozen pixels.
constexpr std::uint32_t MAX_ICON_SIDE = 1024;
// Compared with the shorter side of an icon: iconOf prefers the smallest size that reaches it.
constexpr int WANTED_ICON_SIDE = 32;

// Waits for the server, so each call costs a round trip. The 0 asks the server to create the atom
// if no program has used the name yet; only a failed request gives XCB_ATOM_NONE.
xcb_atom_t internAtom(xcb_connection_t *connection, const char *name)
{
    const auto cookie = xcb_intern_atom(connection, 0, std::uint16_t(qstrlen(name)), name);
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookie, nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// Only sends the question; readProperty collects the answer. `words` counts units of 4 bytes, so
// the default reads at most 4096 bytes, and a longer property arrives cut off. The first 0 leaves
// the property on the window, the last is the offset.
xcb_get_property_cookie_t askProperty(xcb_connection_t *connection, xcb_window_t window,
                                      xcb_atom_t name, xcb_atom_t type, std::uint32_t words = 1024)
{
    return xcb_get_property(connection, 0, window, name, type, 0, words);
}

// Waits for the answer to an askProperty. A window closed in the meantime, a missing property, one
// of another type and an empty one all give null. A reply that is not null therefore holds at
// least one element of `format` bits, which lets callers read the first value without checking the
// length.
Reply<xcb_get_property_reply_t> readProperty(xcb_connection_t *connection,
                                             xcb_get_property_cookie_t cookie, std::uint8_t format)
{
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection, cookie, nullptr));
    if (!reply || reply->format != format || xcb_get_property_value_length(reply.get()) <= 0)
        return {};
    return reply;
}

// Property values carry no closing NUL, so the length comes from the reply. The bytes are copied
// and stay valid after the reply is freed.
QByteArray bytesOf(const xcb_get_property_reply_t *reply)
{
    return QByteArray(static_cast<const char *>(xcb_get_property_value(reply)),
                      xcb_get_property_value_length(reply));
}

// _NET_WM_ICON holds sizes one after another: width, height, then width × height ARGB words.
// Another program wrote it, so every size is checked against what is there. Takes the
// smallest size of at least 32 pixels, or else the largest.
QImage iconOf(const xcb_get_property_reply_t *reply)
{
    const auto *words = static_cast<const std::uint32_t *>(xcb_get_property_value(reply));
    const std::uint64_t count = std::uint64_t(xcb_get_property_value_length(reply)) / 4;
    const std::uint32_t *best = nullptr;
    // Both words of the size must be there before they are read, which also keeps `count - at - 2`
    // below from going under zero.
    for (std::uint64_t at = 0; at + 2 <= count;) {
        const std::uint32_t width = words[at];
        const std::uint32_t height = words[at + 1];
        const std::uint64_t pixels = std::uint64_t(width) * height;
        // A bad size ends the walk, since its length cannot be used to find the next one; the best
        // size found before it is kept. An icon cut off by the property limit ends here too.
        if (width == 0 || height == 0 || width > MAX_ICON_SIDE || height > MAX_ICON_SIDE ||
            pixels > count - at - 2)
            break;
        // For sides of 16, 32 and 48 in that order, 32 replaces 16 because 16 is under the wanted
        // side, and 48 is refused because 32 is already enough. With 16 and 24 only, 24 wins as
        // the larger.
        const auto better = [&](const std::uint32_t *than) {
            const int side = int(qMin(width, height));
            const int bestSide = int(qMin(than[0], than[1]));
            if (bestSide < WANTED_ICON_SIDE)
                return side > bestSide;
            return side >= WANTED_ICON_SIDE && side < bestSide;
        };
        if (!best || better(best))
            best = words + at;
        // Skips the two size words and the pixels: a 32 × 32 icon takes 1026 words.
        at += 2 + pixels;
    }
    if (!best)
        return {};
    const int width = int(best[0]);
    const int height = int(best[1]);
    // The image has its own pixels, copied line by line, so it outlives the reply that `best`
    // points into.
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<std::uint32_t *>(image.scanLine(y));
        std::copy_n(best + 2 + std::size_t(y) * std::size_t(width), width, line);
    }
    return image;
}

// The questions about one window, sent together so that a list of windows costs one wait.
struct WindowQuery
{
#if defined(ZT_HAVE_XCB_RES)
    xcb_res_query_client_ids_cookie_t clientPid{};
    bool askedClientPid = false;
#endif
    xcb_get_property_cookie_t pid;
    xcb_get_property_cookie_t windowClass;
    xcb_get_property_cookie_t netName;
    xcb_get_property_cookie_t name;
    xcb_get_property_cookie_t icon;
    // While false, the cookies of netName, name and icon were never set and must not be read.
    bool withDetails = false;
};

WindowQuery askWindow(xcb_connection_t *connection, const X11ForegroundWatcher::Atoms &atoms,
                      xcb_window_t window, bool withDetails)
{
    WindowQuery query;
#if defined(ZT_HAVE_XCB_RES)
    // The server knows the process at the other end of each local connection; a window's own
    // _NET_WM_PID is what the program says, which inside a sandbox is a number of its own.
    if (atoms.hasResources) {
        const xcb_res_client_id_spec_t spec{window, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
        query.clientPid = xcb_res_query_client_ids(connection, 1, &spec);
        query.askedClientPid = true;
    }
#endif
    query.pid = askProperty(connection, window, atoms.pid, XCB_ATOM_CARDINAL);
    query.windowClass = askProperty(connection, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING);
    query.withDetails = withDetails;
    if (withDetails) {
        query.netName = askProperty(connection, window, atoms.name, atoms.utf8);
        // Any type is accepted, as WM_NAME is not always of type STRING; answerOf still requires
        // 8-bit data.
        query.name = askProperty(connection, window, XCB_ATOM_WM_NAME, XCB_ATOM_ANY);
        query.icon =
            askProperty(connection, window, atoms.icon, XCB_ATOM_CARDINAL, MAX_PROPERTY_WORDS);
    }
    return query;
}

// Collects the replies to askWindow's questions, waiting where they have not arrived. What a
// window does not tell stays empty.
RunningApplication answerOf(xcb_connection_t *connection, const WindowQuery &query)
{
    RunningApplication out;
    ForegroundApplication &application = out.application;
    if (const auto pid = readProperty(connection, query.pid, 32))
        application.pid = *static_cast<const std::uint32_t *>(xcb_get_property_value(pid.get()));
#if defined(ZT_HAVE_XCB_RES)
    // Comes after _NET_WM_PID on purpose: the server's number replaces the program's own, which
    // remains only where the server gives none.
    if (query.askedClientPid) {
        const Reply<xcb_res_query_client_ids_reply_t> ids(
            xcb_res_query_client_ids_reply(connection, query.clientPid, nullptr));
        if (ids) {
            for (auto id = xcb_res_query_client_ids_ids_iterator(ids.get()); id.rem > 0;
                 xcb_res_client_id_value_next(&id))
                if ((id.data->spec.mask & XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID) &&
                    xcb_res_client_id_value_value_length(id.data) > 0)
                    application.pid = *xcb_res_client_id_value_value(id.data);
        }
    }
#endif
    if (application.pid > 0) {
        const ProcessExecutable executable = processExecutable(application.pid);
        application.path = executable.path;
        application.name = executable.name;
    }
    // "xterm\0XTerm\0" splits into "xterm", "XTerm" and an empty last part. value() gives an empty
    // text for a part that is missing.
    if (const auto windowClass = readProperty(connection, query.windowClass, 8)) {
        // Two texts, each ended by a NUL: the instance, then the class.
        const QList<QByteArray> parts = bytesOf(windowClass.get()).split('\0');
        application.windowInstance = QString::fromLocal8Bit(parts.value(0));
        application.windowClass = QString::fromLocal8Bit(parts.value(1));
    }
    if (!query.withDetails)
        return out;
    if (const auto netName = readProperty(connection, query.netName, 8))
        out.title = QString::fromUtf8(bytesOf(netName.get()));
    // The reply is collected even when _NET_WM_NAME already gave the title; testing the title
    // first would leave it waiting in xcb.
    if (const auto name = readProperty(connection, query.name, 8); name && out.title.isEmpty())
        out.title = QString::fromLocal8Bit(bytesOf(name.get()));
    if (const auto icon = readProperty(connection, query.icon, 32))
        out.icon = iconOf(icon.get());
    return out;
}

} // namespace

X11ForegroundWatcher::X11ForegroundWatcher(const QString &displayName, QObject *parent)
    : ForegroundWatcher(parent)
{
    const QByteArray name = displayName.toLocal8Bit();
    int screenNumber = 0;
    // xcb_connect gives a connection object even on failure, with its error set, so isAvailable
    // and the destructor can use it either way. A null name means the DISPLAY variable.
    m_connection = xcb_connect(name.isEmpty() ? nullptr : name.constData(), &screenNumber);
    if (xcb_connection_has_error(m_connection))
        return;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
    // The display name may choose a screen, as ":0.1" does; its root is the one to watch.
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    m_root = screens.data->root;
    m_atoms.activeWindow = internAtom(m_connection, "_NET_ACTIVE_WINDOW");
    m_atoms.clientList = internAtom(m_connection, "_NET_CLIENT_LIST");
    m_atoms.pid = internAtom(m_connection, "_NET_WM_PID");
    m_atoms.name = internAtom(m_connection, "_NET_WM_NAME");
    m_atoms.icon = internAtom(m_connection, "_NET_WM_ICON");
    m_atoms.utf8 = internAtom(m_connection, "UTF8_STRING");
#if defined(ZT_HAVE_XCB_RES)
    const xcb_query_extension_reply_t *resources =
        xcb_get_extension_data(m_connection, &xcb_res_id);
    // xcb keeps this extension data itself, so it is not freed here.
    m_atoms.hasResources = resources && resources->present;
#endif

    // Only the root's own properties: the window manager sets _NET_ACTIVE_WINDOW there.
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // Asked for before the first updateFront, so a change right after that reading still arrives
    // as an event. Waiting for updateFront's reply also flushes this request to the server.
    xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
    m_notifier =
        new QSocketNotifier(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &X11ForegroundWatcher::readEvents);
    updateFront();
    readQueuedLater();
}

X11ForegroundWatcher::~X11ForegroundWatcher()
{
    // The notifier goes first, while the socket it watches is still open.
    delete m_notifier;
    xcb_disconnect(m_connection);
}

bool X11ForegroundWatcher::isAvailable() const
{
    return !xcb_connection_has_error(m_connection);
}

QString X11ForegroundWatcher::unavailableKey() const
{
    return isAvailable() ? QString() : QStringLiteral("followUnavailable");
}

// Empties xcb's queue, then reads the active window once however many changes were queued. It ends
// on a round that brought no such change.
void X11ForegroundWatcher::readEvents()
{
    for (;;) {
        bool activeChanged = false;
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
            // The top bit only marks events sent by another client, so it is masked off.
            if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
                const auto *change = reinterpret_cast<xcb_property_notify_event_t *>(event);
                activeChanged |= change->window == m_root && change->atom == m_atoms.activeWindow;
            }
            std::free(event);
        }
        // xcb_poll_for_event returns null both for an empty queue and for a lost connection; this
        // tells them apart. A closed socket stays readable, so an enabled notifier would fire
        // without end.
        if (xcb_connection_has_error(m_connection)) {
            // The server went away: nothing is in front any more, and nothing will be told.
            m_notifier->setEnabled(false);
            if (!m_current.isEmpty()) {
                m_current = {};
                emit foregroundChanged(m_current);
            }
            return;
        }
        if (!activeChanged)
            return;
        // Reading the window's properties may queue further events: the loop reads them too.
        updateFront();
    }
}

// With no active window, or no answer, `front` stays empty, and that is announced as a change like
// any other.
void X11ForegroundWatcher::updateFront()
{
    ForegroundApplication front;
    const auto active = readProperty(
        m_connection, askProperty(m_connection, m_root, m_atoms.activeWindow, XCB_ATOM_WINDOW), 32);
    const xcb_window_t window =
        active ? *static_cast<const xcb_window_t *>(xcb_get_property_value(active.get())) : 0;
    if (window != XCB_WINDOW_NONE)
        front = answerOf(m_connection, askWindow(m_connection, m_atoms, window, false)).application;
    // Another window of the same application changes nothing the rules look at.
    if (front == m_current)
        return;
    // Stored before the signal, so receivers find the watcher already up to date.
    m_current = front;
    emit foregroundChanged(m_current);
}

QList<RunningApplication> X11ForegroundWatcher::runningApplications() const
{
    if (!isAvailable())
        return {};
    const auto clients = readProperty(
        m_connection,
        askProperty(m_connection, m_root, m_atoms.clientList, XCB_ATOM_WINDOW, MAX_PROPERTY_WORDS),
        32);
    QList<RunningApplication> out;
    if (!clients)
        return out;
    const auto *windows = static_cast<const xcb_window_t *>(xcb_get_property_value(clients.get()));
    const int count = xcb_get_property_value_length(clients.get()) / 4;
    // All questions are sent before the first answer is awaited: 30 windows with up to six
    // questions each take about one round trip instead of 180.
    QList<WindowQuery> queries;
    queries.reserve(count);
    for (int i = 0; i < count; ++i)
        queries.append(askWindow(m_connection, m_atoms, windows[i], true));
    // One entry per executable (per class where the executable is not known), the first
    // window's title, the first icon found.
    QHash<QString, qsizetype> seen;
    for (const WindowQuery &query : std::as_const(queries)) {
        RunningApplication window = answerOf(m_connection, query);
        const ForegroundApplication &application = window.application;
        if (application.isEmpty())
            continue;
        // The line break keeps name and class apart, so "ab" with "c" and "a" with "bc" give
        // different keys.
        const QString key = !application.path.isEmpty()
                                ? application.path
                                : application.name + QLatin1Char('\n') + application.windowClass;
        // `seen` holds positions in `out`, not pointers, because appending may move the entries.
        if (const auto at = seen.constFind(key); at != seen.cend()) {
            if (out[*at].icon.isNull())
                out[*at].icon = window.icon;
            continue;
        }
        // The size before appending is the position the new entry gets.
        seen.insert(key, out.size());
        out.append(std::move(window));
    }
    readQueuedLater();
    return out;
}

// Waiting for a reply can move events from the socket into xcb's queue, where the notifier no
// longer sees them. The queued call reads them on a later turn of the event loop, so
// foregroundChanged is not emitted from inside the const runningApplications. Qt drops the call if
// the watcher is destroyed first.
void X11ForegroundWatcher::readQueuedLater() const
{
    QMetaObject::invokeMethod(const_cast<X11ForegroundWatcher *>(this),
                              &X11ForegroundWatcher::readEvents, Qt::QueuedConnection);
}

} // namespace zt
