// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/focus/test_window_manager.h"

#include <QSocketNotifier>
#include <cstdlib>
#include <xcb/xcb.h>

namespace zt::focus_test {

namespace {

// Plays a window manager over a plain xcb connection: it follows map, unmap and destroy events on
// the root window and publishes the result as root properties. Events are handled in readEvents(),
// which the socket notifier calls, or a call queued by sync(), so the Qt event loop must run.
// requestActive() only sends a message to the root; it comes back as an event, and setActive()
// then writes the property.
xcb_atom_t internAtom(xcb_connection_t *connection, const char *name)
{
    const auto cookie = xcb_intern_atom(connection, 0, std::uint16_t(qstrlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    // A failed request has no reply and yields XCB_ATOM_NONE; free() accepts the null.
    const xcb_atom_t out = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return out;
}

} // namespace

TestWindowManager::TestWindowManager(const QString &displayName)
{
    m_connection = xcb_connect(displayName.toLocal8Bit().constData(), nullptr);
    // xcb_connect() returns an object even on failure. It is kept for isConnected() and still has
    // to be disconnected, while `m_notifier` stays null.
    if (xcb_connection_has_error(m_connection))
        return;
    // Only the first screen's root is managed.
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    m_activeAtom = internAtom(m_connection, "_NET_ACTIVE_WINDOW");
    m_clientListAtom = internAtom(m_connection, "_NET_CLIENT_LIST");
    m_iconAtom = internAtom(m_connection, "_NET_WM_ICON");
    // Pagers send their requests to the root with the substructure masks; listening with the
    // notify one receives them, and every map and unmap of a top-level window.
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
    // xdotool asks only a window manager that names _NET_ACTIVE_WINDOW among what it supports.
    const xcb_atom_t supported[] = {m_activeAtom, m_clientListAtom};
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_root,
                        internAtom(m_connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 32, 2,
                        supported);
    // Windows mapped earlier are not looked up: the list starts empty and grows with the map
    // events from here on.
    writeClientList();
    m_notifier =
        new QSocketNotifier(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TestWindowManager::readEvents);
    setActive(XCB_WINDOW_NONE);
}

TestWindowManager::~TestWindowManager()
{
    // The notifier goes first, while its descriptor is still open; left to QObject, it would
    // outlive the connection.
    delete m_notifier;
    xcb_disconnect(m_connection);
}

bool TestWindowManager::isConnected() const
{
    return !xcb_connection_has_error(m_connection);
}

// Writes the property only; no window is raised or given the input focus. For 0 the property
// stays, with the value 0.
void TestWindowManager::setActive(std::uint32_t window)
{
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_root, m_activeAtom, XCB_ATOM_WINDOW,
                        32, 1, &window);
    sync();
}

void TestWindowManager::requestActive(std::uint32_t window)
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = m_activeAtom;
    message.data.data32[0] = 2; // from a pager
    // This connection listens on the root with the notify mask, so the message comes back to
    // readEvents().
    xcb_send_event(m_connection, 0, m_root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&message));
    sync();
}

void TestWindowManager::setIcon(std::uint32_t window, const QList<std::uint32_t> &words)
{
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, m_iconAtom, XCB_ATOM_CARDINAL,
                        32, std::uint32_t(words.size()), words.constData());
    sync();
}

void TestWindowManager::sync()
{
    // The reply's content is not needed: having it means the server has handled every request sent
    // before.
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    // The round trip may have queued events that no socket wake-up announces.
    QMetaObject::invokeMethod(this, &TestWindowManager::readEvents, Qt::QueuedConnection);
}

void TestWindowManager::writeClientList()
{
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_root, m_clientListAtom,
                        XCB_ATOM_WINDOW, 32, std::uint32_t(m_clients.size()),
                        m_clients.constData());
    xcb_flush(m_connection);
}

void TestWindowManager::readEvents()
{
    // One wake-up may stand for several events, so it reads until none is left. Each event is
    // allocated by xcb and freed below.
    while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
        // The top bit marks events sent by a client. A client message is type 33 and arrives
        // through xcb_send_event() as 161; the mask gives 33 again.
        switch (event->response_type & 0x7f) {
        case XCB_MAP_NOTIFY: {
            const auto *map = reinterpret_cast<xcb_map_notify_event_t *>(event);
            // Override-redirect windows, such as menus, are not a window manager's concern. The
            // last test keeps a window from being listed twice.
            if (map->event == m_root && !map->override_redirect &&
                !m_clients.contains(map->window)) {
                m_clients.append(map->window);
                writeClientList();
            }
            break;
        }
        case XCB_UNMAP_NOTIFY:
        case XCB_DESTROY_NOTIFY: {
            // Both events start with the same members: the window is the second one.
            const auto *unmap = reinterpret_cast<xcb_unmap_notify_event_t *>(event);
            // Nothing is removed, and nothing written, for a window not listed, as when a destroy
            // follows an unmap.
            if (m_clients.removeAll(unmap->window) > 0)
                writeClientList();
            break;
        }
        case XCB_CLIENT_MESSAGE: {
            const auto *message = reinterpret_cast<xcb_client_message_event_t *>(event);
            // setActive() ends in sync(), which queues the next readEvents() instead of calling
            // it, so this loop is not entered again from within.
            if (message->type == m_activeAtom)
                setActive(message->window);
            break;
        }
        default:
            break;
        }
        std::free(event);
    }
}

} // namespace zt::focus_test
