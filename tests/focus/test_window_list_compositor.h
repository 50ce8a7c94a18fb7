// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>
#include <memory>

namespace zt::focus_test {

/// A Wayland compositor of the test's own that offers one window list: the wlroots one
/// (zwlr_foreign_toplevel_manager_v1) or KDE's (org_kde_plasma_window_management). Its windows
/// are what the test says, activated when it says. It runs on a thread of its own, so that a
/// client in the test's thread may wait on it.
class WindowListCompositor
{
public:
    enum class List
    {
        Wlroots,
        Plasma
    };

    /// Listens on `socketName` in XDG_RUNTIME_DIR.
    WindowListCompositor(const QString &socketName, List list);
    ~WindowListCompositor();

    bool isListening() const;
    /// Opens a window (of process `pid`, which only KDE's list tells); yields its number for
    /// the calls below.
    int open(const QString &appId, const QString &title, qint64 pid = 0);
    /// Makes `window` the active one (-1: none), as the compositor tells every bound client.
    void activate(int window);
    /// Closes `window`.
    void close(int window);
    /// Waits until the compositor has sent what the calls before asked for.
    void sync();

    struct Server;

private:
    std::unique_ptr<Server> m_server;
};

} // namespace zt::focus_test
