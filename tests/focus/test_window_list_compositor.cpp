// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/focus/test_window_list_compositor.h"

#include <future>
#include <map>
#include <mutex>
#include <plasma-window-management-server-protocol.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <wayland-server.h>
#include <wlr-foreign-toplevel-management-server-protocol.h>

namespace zt::focus_test {

namespace {

// Runs a small Wayland server on a thread of its own and plays the compositor's side of one
// window-list protocol. Calls from the test are queued as jobs and wait until that thread has run
// them, so the window data needs no lock. A client that binds the global is told of the windows
// already open; later calls send changes through the resources kept in `managers` and in each
// window's `handles`. Of the clients' requests, only destroying a handle and asking for a Plasma
// window by uuid have an effect.
template <typename... Args> void nothing(wl_client *, wl_resource *, Args...) {}

// Destroying the resource runs the callback set in makeHandle(), which takes the pointer out of
// its window's `handles`.
void destroyResource(wl_client *, wl_resource *resource)
{
    wl_resource_destroy(resource);
}

// The generated headers name a request table and its interface alike: "struct" names the table.
const struct zwlr_foreign_toplevel_manager_v1_interface wlrManagerRequests = {.stop = nothing};
// Ignored requests still need an entry: libwayland aborts the process when a client's request
// meets a null one.
const struct zwlr_foreign_toplevel_handle_v1_interface wlrHandleRequests = {
    .set_maximized = nothing,
    .unset_maximized = nothing,
    .set_minimized = nothing,
    .unset_minimized = nothing,
    .activate = nothing,
    .close = nothing,
    .set_rectangle = nothing,
    .destroy = destroyResource,
    .set_fullscreen = nothing,
    .unset_fullscreen = nothing,
};
// A client's set_state changes nothing here; which window is active is decided by activate() and
// close().
const struct org_kde_plasma_window_interface plasmaWindowRequests = {
    .set_state = nothing,
    .set_virtual_desktop = nothing,
    .set_minimized_geometry = nothing,
    .unset_minimized_geometry = nothing,
    .close = nothing,
    .request_move = nothing,
    .request_resize = nothing,
    .destroy = destroyResource,
    .get_icon = nothing,
    .request_enter_virtual_desktop = nothing,
    .request_enter_new_virtual_desktop = nothing,
    .request_leave_virtual_desktop = nothing,
    .request_enter_activity = nothing,
    .request_leave_activity = nothing,
    .send_to_output = nothing,
};

} // namespace

// State shared by two threads. `jobs` is guarded by `mutex`; the constructor sets up the display
// and the pipe before the thread starts.
struct WindowListCompositor::Server
{
    // Lives as a node of the `windows` map, so its address stays the same while other windows come
    // and go; numberOf() relies on that.
    struct Window
    {
        QByteArray appId;
        QByteArray title;
        std::uint32_t pid = 0;
        // Made from the number: window 3 has "window-3".
        QByteArray uuid;
        // One entry for each handle that clients hold on this window. The pointers are not owned:
        // a resource removes itself when it is destroyed.
        std::vector<wl_resource *> handles;
    };

    List list = List::Wlroots;
    wl_display *display = nullptr;
    bool listening = false;
    // The event loop reads end 0 and run() writes to end 1; -1 marks an end that was never opened,
    // which the destructor skips.
    int wake[2] = {-1, -1};
    wl_event_source *wakeSource = nullptr;
    std::mutex mutex;
    std::vector<std::function<void()>> jobs;
    std::thread thread;

    // Touched on the server's thread only.
    std::vector<wl_resource *> managers;
    // Ordered by number, and numbers only grow, so a client that binds late hears of the windows
    // in the order they were opened.
    std::map<int, Window> windows;
    // -1 stands for none; it matches no window, since numbers start at 0.
    int active = -1;
    // Counts up and is not taken back by close(), so an old number never comes to mean a new
    // window.
    int next = 0;

    /// Runs `job` on the server's thread and waits for it.
    void run(std::function<void()> job)
    {
        // The queued lambda refers to `done` and `job` on this stack frame, which must last until
        // set_value(); the wait below sees to it. A call from the server's own thread would wait
        // for itself forever.
        std::promise<void> done;
        {
            const std::lock_guard lock(mutex);
            jobs.push_back([&] {
                job();
                // The loop would flush only before its next round; flushing here hands the events
                // to the sockets before the caller goes on.
                wl_display_flush_clients(display);
                done.set_value();
            });
        }
        // The value means nothing: the byte only makes the pipe readable. It is written after the
        // job is queued, so the wake-up finds the job.
        const char byte = 0;
        [[maybe_unused]] const auto written = write(wake[1], &byte, 1);
        done.get_future().wait();
    }

    // Compares the text, not the pointer; yields null for a uuid no open window has, such as that
    // of one closed meanwhile.
    Window *windowOf(const char *uuid)
    {
        for (auto &[number, window] : windows)
            if (window.uuid == uuid)
                return &window;
        return nullptr;
    }

    int numberOf(const Window *window) const
    {
        for (const auto &[number, held] : windows)
            if (&held == window)
                return number;
        return -1;
    }

    // An `id` of 0 lets the server pick one, for objects it introduces itself (wlroots); for
    // Plasma it is the id the client chose in its request.
    wl_resource *makeHandle(wl_client *client, const wl_interface *interface, int version,
                            std::uint32_t id, const void *requests, Window &window)
    {
        wl_resource *handle = wl_resource_create(client, interface, version, id);
        // The callback runs on a destroy request and also when the client disconnects. It searches
        // every window because a handle may outlive its own, and then nothing is found to erase.
        wl_resource_set_implementation(handle, requests, this, [](wl_resource *gone) {
            auto *server = static_cast<Server *>(wl_resource_get_user_data(gone));
            for (auto &[number, held] : server->windows)
                std::erase(held.handles, gone);
        });
        window.handles.push_back(handle);
        return handle;
    }

    // An inactive window is told by an empty array, not by leaving the event out. The closing
    // "done" lets the client apply the changes as one.
    void sendWlrState(wl_resource *handle, bool activated)
    {
        wl_array states;
        wl_array_init(&states);
        if (activated)
            *static_cast<std::uint32_t *>(wl_array_add(&states, sizeof(std::uint32_t))) =
                ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_ACTIVATED;
        zwlr_foreign_toplevel_handle_v1_send_state(handle, &states);
        wl_array_release(&states);
        zwlr_foreign_toplevel_handle_v1_send_done(handle);
    }

    // Plasma's state is one set of flags sent whole, so 0 takes the active flag away again.
    void sendState(wl_resource *handle, bool activated)
    {
        if (list == List::Wlroots)
            sendWlrState(handle, activated);
        else
            org_kde_plasma_window_send_state_changed(
                handle, activated ? ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_ACTIVE : 0);
    }

    /// Tells a bound client of a window: wlroots sends the handle with its state, KDE the
    /// window's uuid, for which the client then asks.
    void announce(wl_resource *manager, int number, Window &window)
    {
        // No handle exists for this client yet: it is made in get_window_by_uuid. Until then
        // activate() has nothing to send it, and the handle gets the current state when it is
        // made.
        if (list == List::Plasma) {
            org_kde_plasma_window_management_send_window_with_uuid(manager, std::uint32_t(number),
                                                                   window.uuid.constData());
            return;
        }
        wl_resource *handle =
            makeHandle(wl_resource_get_client(manager), &zwlr_foreign_toplevel_handle_v1_interface,
                       wl_resource_get_version(manager), 0, &wlrHandleRequests, window);
        // The client must learn of the new handle from the manager before any event arrives on the
        // handle itself.
        zwlr_foreign_toplevel_manager_v1_send_toplevel(manager, handle);
        zwlr_foreign_toplevel_handle_v1_send_app_id(handle, window.appId.constData());
        zwlr_foreign_toplevel_handle_v1_send_title(handle, window.title.constData());
        sendWlrState(handle, number == active);
    }

    // Runs on the server's thread, as jobs do, so no window can open between storing the manager
    // and announcing the list, to be missed or told twice.
    void bind(wl_client *client, std::uint32_t version, std::uint32_t id)
    {
        wl_resource *manager = nullptr;
        // Keeps open() from sending to a manager whose client has left or destroyed it.
        const auto forget = [](wl_resource *gone) {
            auto *owner = static_cast<Server *>(wl_resource_get_user_data(gone));
            std::erase(owner->managers, gone);
        };
        if (list == List::Wlroots) {
            manager = wl_resource_create(client, &zwlr_foreign_toplevel_manager_v1_interface,
                                         int(version), id);
            wl_resource_set_implementation(manager, &wlrManagerRequests, this, forget);
        } else {
            manager = wl_resource_create(client, &org_kde_plasma_window_management_interface,
                                         int(version), id);
            wl_resource_set_implementation(manager, &plasmaManagerRequests, this, forget);
        }
        managers.push_back(manager);
        for (auto &[number, window] : windows)
            announce(manager, number, window);
    }

    static const struct org_kde_plasma_window_management_interface plasmaManagerRequests;
};

// The second half of Plasma's announcement: the client answers a uuid with this request, and its
// handle gets title, app id, pid and state. The initial_state event goes last, as it marks the
// first description as complete.
const struct org_kde_plasma_window_management_interface
    WindowListCompositor::Server::plasmaManagerRequests = {
        .show_desktop = nothing,
        .get_window = nothing,
        .get_window_by_uuid =
            [](wl_client *client, wl_resource *manager, std::uint32_t id, const char *uuid) {
                auto *server = static_cast<Server *>(wl_resource_get_user_data(manager));
                Window *window = server->windowOf(uuid);
                if (!window)
                    return;
                wl_resource *handle = server->makeHandle(client, &org_kde_plasma_window_interface,
                                                         wl_resource_get_version(manager), id,
                                                         &plasmaWindowRequests, *window);
                org_kde_plasma_window_send_title_changed(handle, window->title.constData());
                org_kde_plasma_window_send_app_id_changed(handle, window->appId.constData());
                org_kde_plasma_window_send_pid_changed(handle, window->pid);
                server->sendState(handle, server->numberOf(window) == server->active);
                org_kde_plasma_window_send_initial_state(handle);
            },
};

// Builds everything before the thread starts. If the socket or the pipe fails, there is no thread
// to run jobs, so ask isListening() before any call that waits for one.
WindowListCompositor::WindowListCompositor(const QString &socketName, List list)
    : m_server(std::make_unique<Server>())
{
    Server *server = m_server.get();
    server->list = list;
    server->display = wl_display_create();
    if (wl_display_add_socket(server->display, socketName.toLocal8Bit().constData()) != 0 ||
        pipe(server->wake) != 0)
        return;
    server->listening = true;
    const auto bind = [](wl_client *client, void *data, std::uint32_t version, std::uint32_t id) {
        static_cast<Server *>(data)->bind(client, version, id);
    };
    // The number is the highest version offered; bind() receives the one the client chose.
    if (list == List::Wlroots)
        wl_global_create(server->display, &zwlr_foreign_toplevel_manager_v1_interface, 3, server,
                         bind);
    else
        wl_global_create(server->display, &org_kde_plasma_window_management_interface, 16, server,
                         bind);
    server->wakeSource = wl_event_loop_add_fd(
        wl_display_get_event_loop(server->display), server->wake[0], WL_EVENT_READABLE,
        [](int fd, std::uint32_t, void *data) {
            auto *s = static_cast<Server *>(data);
            char byte = 0;
            // One byte is taken per wake-up but all queued jobs are. After two quick calls from
            // different threads the second byte may find the list empty, and the loop below does
            // nothing.
            [[maybe_unused]] const auto got = read(fd, &byte, 1);
            std::vector<std::function<void()>> jobs;
            {
                // Jobs run after the lock is released, so others can queue more meanwhile.
                const std::lock_guard lock(s->mutex);
                jobs.swap(s->jobs);
            }
            for (const auto &job : jobs)
                job();
            return 0;
        },
        server);
    server->thread = std::thread([server] { wl_display_run(server->display); });
}

// The loop is ended by a job on its own thread. Once that thread is joined, the rest can be taken
// down from here.
WindowListCompositor::~WindowListCompositor()
{
    Server *server = m_server.get();
    if (server->thread.joinable()) {
        server->run([server] { wl_display_terminate(server->display); });
        server->thread.join();
    }
    // The source belongs to the display's event loop, so it goes before the display and before its
    // descriptor is closed.
    if (server->wakeSource)
        wl_event_source_remove(server->wakeSource);
    // This runs the resources' callbacks, which still use `windows` and `managers`; `m_server` is
    // freed only after this body.
    wl_display_destroy_clients(server->display);
    wl_display_destroy(server->display);
    for (int fd : server->wake)
        if (fd >= 0)
            ::close(fd);
}

bool WindowListCompositor::isListening() const
{
    return m_server->listening;
}

int WindowListCompositor::open(const QString &appId, const QString &title, qint64 pid)
{
    Server *server = m_server.get();
    int number = 0;
    // Capturing by reference works because run() returns only after the job has set `number`.
    server->run([&] {
        number = server->next++;
        Server::Window &window = server->windows[number];
        window.appId = appId.toUtf8();
        window.title = title.toUtf8();
        window.pid = std::uint32_t(pid);
        window.uuid = "window-" + QByteArray::number(number);
        for (wl_resource *manager : server->managers)
            server->announce(manager, number, window);
    });
    return number;
}

// Every handle is told, not just the two that change, in order of number. Going from window 1 to
// 0, a client hears that 0 is active before it hears that 1 is not. An unknown number leaves all
// inactive.
void WindowListCompositor::activate(int window)
{
    Server *server = m_server.get();
    server->run([&] {
        server->active = window;
        for (auto &[number, held] : server->windows)
            for (wl_resource *handle : held.handles)
                server->sendState(handle, number == window);
    });
}

// A number that is unknown or already closed is passed over.
void WindowListCompositor::close(int window)
{
    Server *server = m_server.get();
    server->run([&] {
        const auto found = server->windows.find(window);
        if (found == server->windows.end())
            return;
        for (wl_resource *handle : found->second.handles) {
            if (server->list == List::Wlroots)
                zwlr_foreign_toplevel_handle_v1_send_closed(handle);
            else
                org_kde_plasma_window_send_unmapped(handle);
        }
        // The handles stay until the client destroys them; the window is gone for the list.
        server->windows.erase(found);
        // No other window takes over; the test has to call activate() for that.
        if (server->active == window)
            server->active = -1;
    });
}

// An empty job suffices, as run() flushes all clients. It does not wait for them to read or
// answer.
void WindowListCompositor::sync()
{
    m_server->run([] {});
}

} // namespace zt::focus_test
