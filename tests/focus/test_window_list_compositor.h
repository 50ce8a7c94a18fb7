// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>
#include <memory>

namespace zt::focus_test {

/// A Wayland compositor of the test's own that offers only the wlroots window list
/// (zwlr_foreign_toplevel_manager_v1): windows are what the test says, activated when it says.
/// It runs on a thread of its own, so that a client in the test's thread may wait on it.
class WindowListCompositor
{
public:
    /// Listens on `socketName` in XDG_RUNTIME_DIR.
    explicit WindowListCompositor(const QString &socketName);
    ~WindowListCompositor();

    bool isListening() const;
    /// Opens a window; yields its number for the calls below.
    int open(const QString &appId, const QString &title);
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
