// SPDX-License-Identifier: GPL-3.0-or-later
#include "focus/foreground_watcher_wayland.h"

#include "focus/process_executable.h"

#include <QGuiApplication>
#include <QIcon>
#include <QSet>
#include <QSocketNotifier>
#include <algorithm>
#include <cstring>
#include <vector>
#include <wayland-client.h>
#include <wlr-foreign-toplevel-management-client-protocol.h>
#if defined(ZT_HAVE_PLASMA_WINDOWS)
#include <plasma-window-management-client-protocol.h>
#endif

namespace zt {

namespace {

// The versions whose events this file handles; a compositor that offers more is bound at these.
constexpr std::uint32_t WLR_VERSION = 3;
#if defined(ZT_HAVE_PLASMA_WINDOWS)
// Raising this means adding listener entries for the events of the newer versions, because
// libwayland aborts the program on an event whose entry is null.
constexpr std::uint32_t PLASMA_VERSION = 16;
// Before this version a window's state came with no mark of being complete.
constexpr std::uint32_t PLASMA_MIN_VERSION = 4;
// From this version windows are announced and fetched by their uuid.
constexpr std::uint32_t PLASMA_UUID_VERSION = 13;
#endif
// The compositor answers the first questions at once; more rounds mean a broken connection.
constexpr int START_ROUNDS = 3;

// A listener entry for the events this watcher has no use for.
template <typename... Args> void ignore(void *, Args...) {}

// Makes a copy, since the string of an event belongs to libwayland and is gone once the handler
// returns.
QString textOf(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

/// One toplevel window as the compositor describes it.
struct WindowRecord
{
    // One copyable value, so that commit can publish a whole batch with a single assignment.
    struct Properties
    {
        QString title;
        QString appId;
        QString iconName;
        qint64 pid = 0;
        bool active = false;
    };

    // The window handlers receive only the record as their data; this is their way back to the
    // shared state.
    WaylandForegroundWatcher::Private *owner = nullptr;
    // Held as a plain wl_proxy so that windows of both protocols fit in one list; remove tells
    // them apart by their interface name.
    wl_proxy *handle = nullptr;
    /// What the events said since the last batch ended, and what the last complete batch said.
    Properties pending;
    Properties shown;
    /// Whether a complete batch has come.
    bool ready = false;
    /// When the window last became active, to choose among several active ones (several seats).
    quint64 activatedAt = 0;
};

// The state the protocol handlers share. Its address and those of its records are registered with
// libwayland as listener data, so neither may move while the proxies live.
struct WaylandForegroundWatcher::Private
{
    WaylandForegroundWatcher *q = nullptr;
    wl_display *display = nullptr;
    wl_registry *registry = nullptr;
    zwlr_foreign_toplevel_manager_v1 *wlr = nullptr;
#if defined(ZT_HAVE_PLASMA_WINDOWS)
    org_kde_plasma_window_management *plasma = nullptr;
#endif
    // Records are held by pointer because a growing vector would otherwise move them away from the
    // addresses their listeners use.
    std::vector<std::unique_ptr<WindowRecord>> windows;
    // Rises by one with each activation and is never reset, so a higher number in activatedAt
    // means a later activation.
    quint64 activations = 0;
    // The front last reported, against which updateFront decides whether anything changed.
    ForegroundApplication current;
    QSocketNotifier *notifier = nullptr;

    bool hasProtocol() const;
    WindowRecord *add(wl_proxy *handle);
    void commit(WindowRecord *window);
    void remove(WindowRecord *window);
    void updateFront();
    static ForegroundApplication applicationOf(const WindowRecord::Properties &properties);
};

namespace {

// Valid only for window listeners, whose data is the record returned by add; the manager and
// registry listeners carry the Private instead.
WindowRecord *recordOf(void *data)
{
    return static_cast<WindowRecord *>(data);
}

// Title, application id and state only fill pending; the done event that closes a batch commits
// them together, so a half-described window is never shown. No handler here sets a pid, so it
// stays 0 for these windows.
const zwlr_foreign_toplevel_handle_v1_listener wlrWindowListener = {
    .title = [](void *data, zwlr_foreign_toplevel_handle_v1 *,
                const char *title) { recordOf(data)->pending.title = textOf(title); },
    .app_id = [](void *data, zwlr_foreign_toplevel_handle_v1 *,
                 const char *appId) { recordOf(data)->pending.appId = textOf(appId); },
    .output_enter = ignore,
    .output_leave = ignore,
    .state =
        [](void *data, zwlr_foreign_toplevel_handle_v1 *, wl_array *states) {
            // The array's size is in bytes: 8 bytes hold two 32-bit states. Each event lists all
            // states that apply, so an array without the activated one, even an empty one, makes
            // the window inactive.
            const auto *begin = static_cast<const std::uint32_t *>(states->data);
            const auto *end = begin + states->size / sizeof(std::uint32_t);
            recordOf(data)->pending.active =
                std::find(begin, end, ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_ACTIVATED) != end;
        },
    .done =
        [](void *data, zwlr_foreign_toplevel_handle_v1 *) {
            WindowRecord *window = recordOf(data);
            window->owner->commit(window);
        },
    .closed =
        [](void *data, zwlr_foreign_toplevel_handle_v1 *) {
            // The record and its proxy are both gone after remove, so nothing may use them
            // afterwards.
            WindowRecord *window = recordOf(data);
            window->owner->remove(window);
        },
    .parent = ignore,
};

const zwlr_foreign_toplevel_manager_v1_listener wlrListener = {
    .toplevel =
        [](void *data, zwlr_foreign_toplevel_manager_v1 *,
           zwlr_foreign_toplevel_handle_v1 *handle) {
            auto *d = static_cast<WaylandForegroundWatcher::Private *>(data);
            // The listener is attached while the announcing event is still being handled, before
            // any event of the new handle can be dispatched.
            zwlr_foreign_toplevel_handle_v1_add_listener(
                handle, &wlrWindowListener, d->add(reinterpret_cast<wl_proxy *>(handle)));
        },
    .finished =
        [](void *data, zwlr_foreign_toplevel_manager_v1 *manager) {
            // Clearing the pointer keeps the destructor from destroying the manager a second time
            // and lets hasProtocol stop counting it. The windows already recorded stay until their
            // own closed events.
            auto *d = static_cast<WaylandForegroundWatcher::Private *>(data);
            zwlr_foreign_toplevel_manager_v1_destroy(manager);
            d->wlr = nullptr;
        },
};

#if defined(ZT_HAVE_PLASMA_WINDOWS)
// KDE's windows send each change on its own once their first state is complete.
void plasmaChanged(void *data)
{
    WindowRecord *window = recordOf(data);
    // Until initial_state has come, changes only gather in pending; committing them earlier would
    // set ready on a window whose description is incomplete.
    if (window->ready)
        window->owner->commit(window);
}

const org_kde_plasma_window_listener plasmaWindowListener = {
    .title_changed =
        [](void *data, org_kde_plasma_window *, const char *title) {
            recordOf(data)->pending.title = textOf(title);
            plasmaChanged(data);
        },
    .app_id_changed =
        [](void *data, org_kde_plasma_window *, const char *appId) {
            recordOf(data)->pending.appId = textOf(appId);
            plasmaChanged(data);
        },
    .state_changed =
        [](void *data, org_kde_plasma_window *, std::uint32_t flags) {
            // The flags are the full set of states, so a missing active bit means the window has
            // lost activation.
            recordOf(data)->pending.active =
                (flags & ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_ACTIVE) != 0;
            plasmaChanged(data);
        },
    .virtual_desktop_changed = ignore,
    .themed_icon_name_changed =
        [](void *data, org_kde_plasma_window *, const char *name) {
            recordOf(data)->pending.iconName = textOf(name);
            plasmaChanged(data);
        },
    .unmapped =
        [](void *data, org_kde_plasma_window *) {
            WindowRecord *window = recordOf(data);
            window->owner->remove(window);
        },
    .initial_state =
        [](void *data, org_kde_plasma_window *) {
            // This first commit sets ready, and from then on plasmaChanged commits each later
            // change by itself.
            WindowRecord *window = recordOf(data);
            window->owner->commit(window);
        },
    .parent_window = ignore,
    .geometry = ignore,
    .icon_changed = ignore,
    .pid_changed =
        [](void *data, org_kde_plasma_window *, std::uint32_t pid) {
            recordOf(data)->pending.pid = pid;
            plasmaChanged(data);
        },
    .virtual_desktop_entered = ignore,
    .virtual_desktop_left = ignore,
    .application_menu = ignore,
    .activity_entered = ignore,
    .activity_left = ignore,
    .resource_name_changed = ignore,
};

// Shared by both ways of announcing a window: whichever request fetched the proxy, it gets its
// record and listener here at once.
void watchPlasmaWindow(WaylandForegroundWatcher::Private *d, org_kde_plasma_window *window)
{
    org_kde_plasma_window_add_listener(window, &plasmaWindowListener,
                                       d->add(reinterpret_cast<wl_proxy *>(window)));
}

const org_kde_plasma_window_management_listener plasmaListener = {
    .show_desktop_changed = ignore,
    .window =
        [](void *data, org_kde_plasma_window_management *manager, std::uint32_t id) {
            // The version compared is the bound one. With 12 the window is fetched here by its
            // number; with 13 or more it is left to window_with_uuid, so that no window gets two
            // records.
            if (org_kde_plasma_window_management_get_version(manager) >= PLASMA_UUID_VERSION)
                return;
            auto *d = static_cast<WaylandForegroundWatcher::Private *>(data);
            watchPlasmaWindow(d, org_kde_plasma_window_management_get_window(manager, id));
        },
    .stacking_order_changed = ignore,
    .stacking_order_uuid_changed = ignore,
    .window_with_uuid =
        [](void *data, org_kde_plasma_window_management *manager, std::uint32_t, const char *uuid) {
            auto *d = static_cast<WaylandForegroundWatcher::Private *>(data);
            watchPlasmaWindow(d,
                              org_kde_plasma_window_management_get_window_by_uuid(manager, uuid));
        },
};
#endif

// Runs during the constructor's first round trip, when the compositor announces its globals, and
// again for globals that appear later. A manager is bound only while its pointer is still null.
const wl_registry_listener registryListener = {
    .global =
        [](void *data, wl_registry *registry, std::uint32_t name, const char *interface,
           std::uint32_t version) {
            auto *d = static_cast<WaylandForegroundWatcher::Private *>(data);
            // One list is enough; the wlroots one where both are offered.
            if (qstrcmp(interface, zwlr_foreign_toplevel_manager_v1_interface.name) == 0 &&
                !d->wlr) {
                // Binding above the offered version is a protocol error, hence the minimum: an
                // offer of 5 is bound at 3, an offer of 2 at 2.
                d->wlr = static_cast<zwlr_foreign_toplevel_manager_v1 *>(
                    wl_registry_bind(registry, name, &zwlr_foreign_toplevel_manager_v1_interface,
                                     std::min(version, WLR_VERSION)));
                zwlr_foreign_toplevel_manager_v1_add_listener(d->wlr, &wlrListener, d);
            }
#if defined(ZT_HAVE_PLASMA_WINDOWS)
            if (qstrcmp(interface, org_kde_plasma_window_management_interface.name) == 0 &&
                version >= PLASMA_MIN_VERSION && !d->plasma && !d->wlr) {
                d->plasma = static_cast<org_kde_plasma_window_management *>(
                    wl_registry_bind(registry, name, &org_kde_plasma_window_management_interface,
                                     std::min(version, PLASMA_VERSION)));
                org_kde_plasma_window_management_add_listener(d->plasma, &plasmaListener, d);
            }
#endif
        },
    .global_remove = ignore,
};

} // namespace

// False until the registry has announced a supported window list, so the answer means something
// only after the constructor's round trips.
bool WaylandForegroundWatcher::Private::hasProtocol() const
{
#if defined(ZT_HAVE_PLASMA_WINDOWS)
    if (plasma)
        return true;
#endif
    return wlr != nullptr;
}

// The returned pointer becomes the listener data of the handle and stays valid until remove or the
// clearing of the list. The record begins not ready, so updateFront and runningApplications skip
// it until its first commit.
WindowRecord *WaylandForegroundWatcher::Private::add(wl_proxy *handle)
{
    auto window = std::make_unique<WindowRecord>();
    window->owner = this;
    window->handle = handle;
    windows.push_back(std::move(window));
    return windows.back().get();
}

void WaylandForegroundWatcher::Private::commit(WindowRecord *window)
{
    // Only the step from inactive to active takes a new number. If window A holds 1 and window B
    // holds 2, both active on different seats, a new title in A leaves it at 1 and B stays in
    // front.
    if (window->pending.active && (!window->ready || !window->shown.active))
        window->activatedAt = ++activations;
    // Copied rather than moved: later events name only what changed, so pending must keep the
    // other values for the next commit.
    window->shown = window->pending;
    window->ready = true;
}

// Destroys the proxy first, while the record that holds its handle still exists. The destroy
// function must fit the protocol, as it sends that protocol's own request.
void WaylandForegroundWatcher::Private::remove(WindowRecord *window)
{
    // Both protocols' handles end with their destroy request once the window is gone.
    if (std::strcmp(wl_proxy_get_class(window->handle),
                    zwlr_foreign_toplevel_handle_v1_interface.name) == 0)
        zwlr_foreign_toplevel_handle_v1_destroy(
            reinterpret_cast<zwlr_foreign_toplevel_handle_v1 *>(window->handle));
#if defined(ZT_HAVE_PLASMA_WINDOWS)
    else
        org_kde_plasma_window_destroy(reinterpret_cast<org_kde_plasma_window *>(window->handle));
#endif
    // This frees the record, so the caller's pointer dangles from here on.
    std::erase_if(windows, [window](const auto &held) { return held.get() == window; });
}

// Prefers what the process tells over what the window says. With the executable name kate and the
// application id org.kde.kate, the name is kate and the id becomes the window class; with no
// executable name, the id becomes the name and the class stays empty.
ForegroundApplication
WaylandForegroundWatcher::Private::applicationOf(const WindowRecord::Properties &properties)
{
    ForegroundApplication application;
    application.pid = properties.pid;
    const ProcessExecutable executable = processExecutable(properties.pid);
    application.path = executable.path;
    if (executable.name.isEmpty()) {
        application.name = properties.appId;
    } else {
        application.name = executable.name;
        application.windowClass = properties.appId;
    }
    return application;
}

// Among the active windows the one with the highest activatedAt wins, so of 4 and 7 it takes 7.
// With no active window the application is empty, which is reported as a change too.
void WaylandForegroundWatcher::Private::updateFront()
{
    const WindowRecord *front = nullptr;
    for (const auto &window : windows)
        if (window->ready && window->shown.active &&
            (!front || window->activatedAt > front->activatedAt))
            front = window.get();
    const ForegroundApplication application =
        front ? applicationOf(front->shown) : ForegroundApplication();
    // Applications are compared, not windows: moving between two windows of one process with the
    // same application id emits nothing.
    if (application == current)
        return;
    // Stored before the signal, so that a slot calling current() already gets the new application.
    current = application;
    emit q->foregroundChanged(current);
}

// Blocks for the start rounds, so that availability and the current front are known when it
// returns. A failure leaves an object that can still be asked and answers as unavailable.
WaylandForegroundWatcher::WaylandForegroundWatcher(const QString &socketName, QObject *parent)
    : ForegroundWatcher(parent), d(std::make_unique<Private>())
{
    d->q = this;
    const QByteArray name = socketName.toLocal8Bit();
    // With a null name libwayland chooses the socket itself, from WAYLAND_DISPLAY where that is
    // set.
    d->display = wl_display_connect(name.isEmpty() ? nullptr : name.constData());
    if (!d->display)
        return;
    d->registry = wl_display_get_registry(d->display);
    wl_registry_add_listener(d->registry, &registryListener, d.get());
    // The globals, then the windows of the list bound, then (KDE) each window's first state.
    for (int round = 0; round < START_ROUNDS; ++round) {
        // Each round trip waits until the compositor has handled the requests sent so far and
        // dispatches its answers; requests made by those handlers are answered in the next round.
        if (wl_display_roundtrip(d->display) < 0) {
            wl_display_disconnect(d->display);
            // A null display marks the failed start for isConnected and the destructor.
            // ForegroundWatcher::create then goes on to X11 if DISPLAY is set.
            d->display = nullptr;
            d->wlr = nullptr;
            return;
        }
    }
    // Nobody can be connected to the signal yet, so the first front has to be read through
    // current().
    d->updateFront();
    // Created only after the blocking rounds; from here on the Qt event loop calls readEvents
    // whenever the socket has data.
    d->notifier = new QSocketNotifier(wl_display_get_fd(d->display), QSocketNotifier::Read, this);
    connect(d->notifier, &QSocketNotifier::activated, this, &WaylandForegroundWatcher::readEvents);
}

WaylandForegroundWatcher::~WaylandForegroundWatcher()
{
    if (!d->display)
        return;
    // Must go before the disconnect closes its descriptor; left to the QObject parent, it would be
    // deleted only after that.
    delete d->notifier;
    // The connection's end frees what the compositor holds for it; the proxies go with it.
    for (const auto &window : d->windows)
        wl_proxy_destroy(window->handle);
    if (d->wlr)
        zwlr_foreign_toplevel_manager_v1_destroy(d->wlr);
#if defined(ZT_HAVE_PLASMA_WINDOWS)
    if (d->plasma)
        org_kde_plasma_window_management_destroy(d->plasma);
#endif
    // The proxies need the display's connection, so the registry goes after the objects bound from
    // it, and the display last.
    wl_registry_destroy(d->registry);
    wl_display_disconnect(d->display);
}

// Tells a compositor that could not be reached from one that merely offers no window list, which
// create and unavailableKey treat differently.
bool WaylandForegroundWatcher::isConnected() const
{
    return d->display != nullptr;
}

bool WaylandForegroundWatcher::isAvailable() const
{
    // The connection is tested as well, because a manager pointer alone says nothing once a failed
    // start has closed the display.
    return isConnected() && d->hasProtocol();
}

QString WaylandForegroundWatcher::unavailableKey() const
{
    if (!isConnected())
        return QStringLiteral("followUnavailable");
    // Connected without a window list gives the Wayland key, and an available watcher gives an
    // empty string.
    return isAvailable() ? QString() : QStringLiteral("followUnavailableWayland");
}

ForegroundApplication WaylandForegroundWatcher::current() const
{
    // Returns what updateFront last stored, without asking the compositor.
    return d->current;
}

// Built afresh from the committed records on each call, in the order the windows were announced.
QList<RunningApplication> WaylandForegroundWatcher::runningApplications() const
{
    QList<RunningApplication> out;
    QSet<QString> seen;
    // Themed icons are looked up only where a GUI application runs (the window, not the CLI).
    const bool withIcons = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    for (const auto &window : d->windows) {
        if (!window->ready)
            continue;
        RunningApplication running;
        running.application = Private::applicationOf(window->shown);
        if (running.application.isEmpty())
            continue;
        // The path identifies an executable where it is known, else the name does. Two windows of
        // /usr/bin/kate give one entry, with the title and icon of the window announced first.
        const QString key = running.application.path.isEmpty() ? running.application.name
                                                               : running.application.path;
        if (seen.contains(key))
            continue;
        seen.insert(key);
        running.title = window->shown.title;
        // An icon name the theme does not have leaves the image null.
        if (withIcons && !window->shown.iconName.isEmpty())
            running.icon = QIcon::fromTheme(window->shown.iconName).pixmap(32).toImage();
        out.append(std::move(running));
    }
    return out;
}

// Follows libwayland's reading protocol: a successful prepare_read must be followed by
// read_events, and it fails while undispatched events are queued, hence the loop before it.
void WaylandForegroundWatcher::readEvents()
{
    // Events already read into the queue are handled before the socket is read again.
    while (wl_display_prepare_read(d->display) != 0)
        wl_display_dispatch_pending(d->display);
    // Reading only queues the events; the handlers run in the dispatch after it.
    if (wl_display_read_events(d->display) == 0)
        wl_display_dispatch_pending(d->display);
    // Sends the requests the handlers have just made, such as fetching a new window or destroying
    // a closed one, which would otherwise wait in the buffer.
    wl_display_flush(d->display);
    if (wl_display_get_error(d->display) != 0) {
        // The compositor ended the connection: nothing is in front any more, nothing will come.
        d->notifier->setEnabled(false);
        // Frees only the client's side and sends no request, as the connection can no longer carry
        // one.
        for (const auto &window : d->windows)
            wl_proxy_destroy(window->handle);
        // Emptying the list keeps the destructor from destroying these proxies again and makes the
        // updateFront below report an empty front.
        d->windows.clear();
    }
    // Once per batch: the compositor tells one window's deactivation and the next one's
    // activation apart, and the moment between them is no change of the front.
    d->updateFront();
}

} // namespace zt
