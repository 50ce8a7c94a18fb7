// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "focus/foreground_application.h"
#include "tests/desktop/desktop_session.h"
#include "tests/focus/test_window_manager.h"

#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

namespace zt::focus_test {

/// One of our small programs (focus_window_a or _b), running on the test's desktop.
struct FocusProgram
{
    QString path;
    QString name;
    QString windowClass;
    QString windowInstance;
    std::unique_ptr<QProcess> process;
    QList<std::uint32_t> windows;

    /// The first program: executable focus_window_a, class FocusWindowA.
    static FocusProgram first();
    /// The second program: executable focus_window_b, class FocusWindowB.
    static FocusProgram second();

    /// Starts it with one window per title (and the program's options before them); yields
    /// why it failed, or nothing.
    QString start(const QString &display, const QStringList &titles,
                  const QStringList &options = {});
    /// Ends it, if it runs.
    void stop();
    /// The application of its windows, as a watcher reports it.
    ForegroundApplication application() const;
};

/// A desktop of its own (Xvfb) with the test's window manager and one window of each of our two
/// small programs: what the follower's tests and benchmark move the focus between.
class FocusDesktop
{
public:
    FocusDesktop();
    ~FocusDesktop();
    FocusDesktop(const FocusDesktop &) = delete;
    FocusDesktop &operator=(const FocusDesktop &) = delete;

    /// Starts the server, the window manager and both programs, and waits until the window
    /// manager lists both windows (from the event loop); yields why it failed, or nothing.
    QString start();

    QString displayName() const { return m_session.displayName(); }
    TestWindowManager &windowManager() { return *m_windowManager; }
    FocusProgram &first() { return m_first; }
    FocusProgram &second() { return m_second; }

    /// Asks for the program's window to come to the front with xdotool's windowactivate (a
    /// _NET_ACTIVE_WINDOW message, which the window manager follows from the event loop).
    bool activateWithXdotool(const FocusProgram &program) const;
    /// The same message sent from this process, as a pager sends it.
    void requestActive(const FocusProgram &program);

private:
    zt::desktop::DesktopSession m_session;
    std::unique_ptr<TestWindowManager> m_windowManager;
    FocusProgram m_first;
    FocusProgram m_second;
};

} // namespace zt::focus_test
