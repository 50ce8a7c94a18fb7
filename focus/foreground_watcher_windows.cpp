// SPDX-License-Identifier: GPL-3.0-or-later
// Windows: the system tells every change of the foreground window through a WinEvent hook
// (EVENT_SYSTEM_FOREGROUND); the window's process names its executable.
#include "focus/platform_watchers.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <qt_windows.h>
#include <vector>

namespace zt {

namespace {

// The longest path Windows gives (with the \\?\ prefix).
constexpr DWORD MAX_IMAGE_PATH = 32768;
// A window that does not answer its icon request in this time shows none.
constexpr UINT ICON_ANSWER_MS = 50;

QString imageOfProcess(DWORD pid)
{
    // The limited right is granted for other users' and elevated processes too.
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!process)
        return {};
    std::vector<wchar_t> buffer(MAX_IMAGE_PATH);
    DWORD size = MAX_IMAGE_PATH;
    QString path;
    if (QueryFullProcessImageNameW(process, 0, buffer.data(), &size))
        path = QDir::fromNativeSeparators(QString::fromWCharArray(buffer.data(), int(size)));
    CloseHandle(process);
    return path;
}

DWORD processOf(HWND window)
{
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    return pid;
}

// A store application's window belongs to its frame host; the application's own process owns
// a child of it.
DWORD hostedProcess(HWND frame, DWORD framePid)
{
    struct Search
    {
        DWORD framePid;
        DWORD found;
    } search{framePid, 0};
    EnumChildWindows(
        frame,
        [](HWND child, LPARAM data) -> BOOL {
            auto *s = reinterpret_cast<Search *>(data);
            const DWORD pid = processOf(child);
            if (pid != 0 && pid != s->framePid) {
                s->found = pid;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found != 0 ? search.found : framePid;
}

ForegroundApplication applicationOf(HWND window)
{
    ForegroundApplication application;
    if (!window)
        return application;
    DWORD pid = processOf(window);
    QString path = imageOfProcess(pid);
    if (QFileInfo(path).fileName().compare(QLatin1String("ApplicationFrameHost.exe"),
                                           Qt::CaseInsensitive) == 0) {
        pid = hostedProcess(window, pid);
        path = imageOfProcess(pid);
    }
    application.pid = pid;
    application.path = path;
    application.name = QFileInfo(path).fileName();
    return application;
}

QImage iconOf(HWND window)
{
    DWORD_PTR answer = 0;
    HICON icon = nullptr;
    if (SendMessageTimeoutW(window, WM_GETICON, ICON_BIG, 0, SMTO_ABORTIFHUNG, ICON_ANSWER_MS,
                            &answer))
        icon = reinterpret_cast<HICON>(answer);
    if (!icon)
        icon = reinterpret_cast<HICON>(GetClassLongPtrW(window, GCLP_HICON));
    // Both icons belong to the window: shown, never destroyed here.
    return icon ? QImage::fromHICON(icon) : QImage();
}

// A window the taskbar shows: visible, not owned by another, not a tool window, with a title.
bool isApplicationWindow(HWND window)
{
    if (!IsWindowVisible(window) || GetWindow(window, GW_OWNER) != nullptr)
        return false;
    if (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW)
        return false;
    return GetWindowTextLengthW(window) > 0;
}

class WindowsForegroundWatcher;
// The hook's callback carries no context: the watchers it reaches are listed here (the GUI
// thread's only, as the hook calls back on the thread that set it).
std::vector<WindowsForegroundWatcher *> watchers;

class WindowsForegroundWatcher : public ForegroundWatcher
{
public:
    explicit WindowsForegroundWatcher(QObject *parent) : ForegroundWatcher(parent)
    {
        // Out of context: the system queues the event to this thread's message loop (Qt's).
        m_hook =
            SetWinEventHook(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND, nullptr,
                            &WindowsForegroundWatcher::onForeground, 0, 0, WINEVENT_OUTOFCONTEXT);
        if (!m_hook)
            return;
        watchers.push_back(this);
        m_current = applicationOf(GetForegroundWindow());
    }

    ~WindowsForegroundWatcher() override
    {
        if (!m_hook)
            return;
        UnhookWinEvent(m_hook);
        std::erase(watchers, this);
    }

    bool isAvailable() const override { return m_hook != nullptr; }
    QString unavailableKey() const override
    {
        return isAvailable() ? QString() : QStringLiteral("followUnavailable");
    }
    ForegroundApplication current() const override { return m_current; }

    QList<RunningApplication> runningApplications() const override
    {
        std::vector<HWND> windows;
        EnumWindows(
            [](HWND window, LPARAM data) -> BOOL {
                if (isApplicationWindow(window))
                    reinterpret_cast<std::vector<HWND> *>(data)->push_back(window);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&windows));
        QList<RunningApplication> out;
        QSet<QString> seen;
        for (HWND window : windows) {
            RunningApplication running;
            running.application = applicationOf(window);
            if (running.application.path.isEmpty())
                continue;
            // Windows paths differ in case only for the same file.
            const QString key = running.application.path.toCaseFolded();
            if (seen.contains(key))
                continue;
            seen.insert(key);
            const int length = GetWindowTextLengthW(window);
            std::vector<wchar_t> title(std::size_t(length) + 1);
            const int copied = GetWindowTextW(window, title.data(), length + 1);
            running.title = QString::fromWCharArray(title.data(), copied);
            running.icon = iconOf(window);
            out.append(std::move(running));
        }
        return out;
    }

private:
    static void CALLBACK onForeground(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG,
                                      DWORD, DWORD)
    {
        if (event != EVENT_SYSTEM_FOREGROUND || object != OBJID_WINDOW)
            return;
        const ForegroundApplication front = applicationOf(window);
        // A copy: a receiver may delete a watcher.
        const std::vector<WindowsForegroundWatcher *> reached = watchers;
        for (WindowsForegroundWatcher *watcher : reached)
            if (std::find(watchers.begin(), watchers.end(), watcher) != watchers.end())
                watcher->update(front);
    }

    void update(const ForegroundApplication &front)
    {
        // Another window of the same application changes nothing the rules look at.
        if (front == m_current)
            return;
        m_current = front;
        emit foregroundChanged(m_current);
    }

    HWINEVENTHOOK m_hook = nullptr;
    ForegroundApplication m_current;
};

} // namespace

std::unique_ptr<ForegroundWatcher> createWindowsWatcher(QObject *parent)
{
    return std::make_unique<WindowsForegroundWatcher>(parent);
}

} // namespace zt
