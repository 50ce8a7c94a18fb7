// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/startup_notice.h"

#include "src/single_instance.h"

#include <QGuiApplication>
#include <QWindow>

#ifdef ZT_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#endif

namespace zt::startup_notice {

namespace {

#ifdef ZT_HAVE_XCB
xcb_connection_t *x11Connection()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, uint16_t(qstrlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return found;
}

/// Sends a startup notification message to the root window in 20-byte pieces, from a window
/// made for it, as the protocol asks.
void broadcast(xcb_connection_t *connection, const QByteArray &message)
{
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen)
        return;
    const xcb_atom_t begin = atom(connection, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = atom(connection, "_NET_STARTUP_INFO");
    const xcb_window_t sender = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, sender, screen->root, -100, -100, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    for (qsizetype at = 0; at < message.size(); at += 20) {
        xcb_client_message_event_t event = {};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 8;
        event.window = sender;
        event.type = at == 0 ? begin : more;
        const QByteArray piece = message.mid(at, 20);
        memcpy(event.data.data8, piece.constData(), size_t(piece.size()));
        xcb_send_event(connection, 0, screen->root, XCB_EVENT_MASK_PROPERTY_CHANGE,
                       reinterpret_cast<const char *>(&event));
    }
    xcb_destroy_window(connection, sender);
    xcb_flush(connection);
}

/// Tells the window manager which start the window answers, so that it lets it take the focus.
void markWindow(xcb_connection_t *connection, QWindow *window, const QString &startupId)
{
    const QByteArray id = startupId.toUtf8();
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()),
                        atom(connection, "_NET_STARTUP_ID"), atom(connection, "UTF8_STRING"), 8,
                        uint32_t(id.size()), id.constData());
}
#endif

} // namespace

QByteArray removeMessage(const QString &startupId)
{
    QByteArray value = startupId.toUtf8();
    // A value with a blank, a quote or a backslash is quoted, its quotes and backslashes escaped.
    if (value.contains(' ') || value.contains('"') || value.contains('\\')) {
        value.replace('\\', "\\\\").replace('"', "\\\"");
        value = '"' + value + '"';
    }
    return QByteArrayLiteral("remove: ID=") + value + '\0';
}

void remove(const QString &startupId)
{
#ifdef ZT_HAVE_XCB
    if (xcb_connection_t *connection = x11Connection(); connection && !startupId.isEmpty())
        broadcast(connection, removeMessage(startupId));
#else
    Q_UNUSED(startupId);
#endif
}

void prepare(QWindow *window, const StartActivation &activation)
{
    if (!window)
        return;
#ifdef ZT_HAVE_XCB
    xcb_connection_t *connection = x11Connection();
    if (connection && !activation.startupId.isEmpty())
        markWindow(connection, window, activation.startupId);
#endif
    // Qt's Wayland platform takes the token for the next activation from this variable.
    if (!activation.activationToken.isEmpty() &&
        QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        qputenv("XDG_ACTIVATION_TOKEN", activation.activationToken.toUtf8());
}

} // namespace zt::startup_notice
