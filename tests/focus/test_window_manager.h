// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>
#include <cstdint>

struct xcb_connection_t;
class QSocketNotifier;

namespace zt::focus_test {

/// The part of a window manager that the focus watchers read: it keeps _NET_CLIENT_LIST of the
/// mapped top-level windows and sets _NET_ACTIVE_WINDOW on the root when a client asks for it
/// (as xdotool's windowactivate does) or when the test says so. Runs in the test's event loop.
class TestWindowManager : public QObject
{
    Q_OBJECT
public:
    explicit TestWindowManager(const QString &displayName);
    ~TestWindowManager() override;

    bool isConnected() const;
    /// The mapped top-level windows, in the order they were mapped.
    QList<std::uint32_t> clients() const { return m_clients; }
    /// Puts `window` in front, as the window manager decides it (0: no window in front).
    void setActive(std::uint32_t window);
    /// Asks for `window` to come to the front as a pager does: a _NET_ACTIVE_WINDOW message.
    void requestActive(std::uint32_t window);
    /// Replaces the window's _NET_WM_ICON with `words`, for icons other programs got wrong.
    void setIcon(std::uint32_t window, const QList<std::uint32_t> &words);

private:
    void readEvents();
    void sync();
    void writeClientList();

    xcb_connection_t *m_connection = nullptr;
    std::uint32_t m_root = 0;
    std::uint32_t m_activeAtom = 0;
    std::uint32_t m_clientListAtom = 0;
    std::uint32_t m_iconAtom = 0;
    QSocketNotifier *m_notifier = nullptr;
    QList<std::uint32_t> m_clients;
};

} // namespace zt::focus_test
