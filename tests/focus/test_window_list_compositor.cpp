// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/focus/test_window_list_compositor.h"

#include <future>
#include <map>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <vector>
#include <wayland-server.h>
#include <wlr-foreign-toplevel-management-server-protocol.h>

namespace zt::focus_test {

struct WindowListCompositor::Server
{
    struct Window
    {
        QByteArray appId;
        QByteArray title;
        std::vector<wl_resource *> handles;
    };

    wl_display *display = nullptr;
    bool listening = false;
    int wake[2] = {-1, -1};
    wl_event_source *wakeSource = nullptr;
    std::mutex mutex;
    std::vector<std::function<void()>> jobs;
    std::thread thread;

    // Touched on the server's thread only.
    std::vector<wl_resource *> managers;
    std::map<int, Window> windows;
    int active = -1;
    int next = 0;

    /// Runs `job` on the server's thread and waits for it.
    void run(std::function<void()> job)
    {
        std::promise<void> done;
        {
            const std::lock_guard lock(mutex);
            jobs.push_back([&] {
                job();
                wl_display_flush_clients(display);
                done.set_value();
            });
        }
        const char byte = 0;
        [[maybe_unused]] const auto written = write(wake[1], &byte, 1);
        done.get_future().wait();
    }

    void sendState(wl_resource *handle, bool activated)
    {
        wl_array states;
        wl_array_init(&states);
        if (activated)
            *static_cast<std::uint32_t *>(wl_array_add(&states, sizeof(std::uint32_t))) =
                ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_ACTIVATED;
        zwlr_foreign_toplevel_handle_v1_send_state(handle, &states);
        wl_array_release(&states);
    }

    void announce(wl_resource *manager, int number, Window &window)
    {
        wl_resource *handle = wl_resource_create(wl_resource_get_client(manager),
                                                 &zwlr_foreign_toplevel_handle_v1_interface,
                                                 wl_resource_get_version(manager), 0);
        wl_resource_set_implementation(handle, &handleImplementation, this, [](wl_resource *gone) {
            auto *server = static_cast<Server *>(wl_resource_get_user_data(gone));
            for (auto &[n, w] : server->windows)
                std::erase(w.handles, gone);
        });
        window.handles.push_back(handle);
        zwlr_foreign_toplevel_manager_v1_send_toplevel(manager, handle);
        zwlr_foreign_toplevel_handle_v1_send_app_id(handle, window.appId.constData());
        zwlr_foreign_toplevel_handle_v1_send_title(handle, window.title.constData());
        sendState(handle, number == active);
        zwlr_foreign_toplevel_handle_v1_send_done(handle);
    }

    // The generated header names the requests' table and the interface alike: "struct" tells
    // the table.
    static const struct zwlr_foreign_toplevel_handle_v1_interface handleImplementation;
    static const struct zwlr_foreign_toplevel_manager_v1_interface managerImplementation;
};

namespace {
template <typename... Args> void nothing(wl_client *, wl_resource *, Args...) {}
void destroyResource(wl_client *, wl_resource *resource)
{
    wl_resource_destroy(resource);
}
} // namespace

const struct zwlr_foreign_toplevel_handle_v1_interface
    WindowListCompositor::Server::handleImplementation = {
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

const struct zwlr_foreign_toplevel_manager_v1_interface
    WindowListCompositor::Server::managerImplementation = {
        .stop = nothing,
};

WindowListCompositor::WindowListCompositor(const QString &socketName)
    : m_server(std::make_unique<Server>())
{
    Server *server = m_server.get();
    server->display = wl_display_create();
    if (wl_display_add_socket(server->display, socketName.toLocal8Bit().constData()) != 0 ||
        pipe(server->wake) != 0)
        return;
    server->listening = true;
    wl_global_create(server->display, &zwlr_foreign_toplevel_manager_v1_interface, 3, server,
                     [](wl_client *client, void *data, std::uint32_t version, std::uint32_t id) {
                         auto *s = static_cast<Server *>(data);
                         wl_resource *manager = wl_resource_create(
                             client, &zwlr_foreign_toplevel_manager_v1_interface, int(version), id);
                         wl_resource_set_implementation(
                             manager, &Server::managerImplementation, s, [](wl_resource *gone) {
                                 auto *owner =
                                     static_cast<Server *>(wl_resource_get_user_data(gone));
                                 std::erase(owner->managers, gone);
                             });
                         s->managers.push_back(manager);
                         for (auto &[number, window] : s->windows)
                             s->announce(manager, number, window);
                     });
    server->wakeSource = wl_event_loop_add_fd(
        wl_display_get_event_loop(server->display), server->wake[0], WL_EVENT_READABLE,
        [](int fd, std::uint32_t, void *data) {
            auto *s = static_cast<Server *>(data);
            char byte = 0;
            [[maybe_unused]] const auto got = read(fd, &byte, 1);
            std::vector<std::function<void()>> jobs;
            {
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

WindowListCompositor::~WindowListCompositor()
{
    Server *server = m_server.get();
    if (server->thread.joinable()) {
        server->run([server] { wl_display_terminate(server->display); });
        server->thread.join();
    }
    if (server->wakeSource)
        wl_event_source_remove(server->wakeSource);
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

int WindowListCompositor::open(const QString &appId, const QString &title)
{
    Server *server = m_server.get();
    int number = 0;
    server->run([&] {
        number = server->next++;
        Server::Window &window = server->windows[number];
        window.appId = appId.toUtf8();
        window.title = title.toUtf8();
        for (wl_resource *manager : server->managers)
            server->announce(manager, number, window);
    });
    return number;
}

void WindowListCompositor::activate(int window)
{
    Server *server = m_server.get();
    server->run([&] {
        server->active = window;
        for (auto &[number, held] : server->windows)
            for (wl_resource *handle : held.handles) {
                server->sendState(handle, number == window);
                zwlr_foreign_toplevel_handle_v1_send_done(handle);
            }
    });
}

void WindowListCompositor::close(int window)
{
    Server *server = m_server.get();
    server->run([&] {
        const auto found = server->windows.find(window);
        if (found == server->windows.end())
            return;
        for (wl_resource *handle : found->second.handles)
            zwlr_foreign_toplevel_handle_v1_send_closed(handle);
        // The handles stay until the client destroys them; the window is gone for the list.
        server->windows.erase(found);
        if (server->active == window)
            server->active = -1;
    });
}

void WindowListCompositor::sync()
{
    m_server->run([] {});
}

} // namespace zt::focus_test
