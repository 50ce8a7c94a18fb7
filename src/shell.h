// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "storage/app_identity.h"
#include "ui/device_panels.h"
#include "ui/page_host.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <qcoro/qcorotask.h>

class QApplication;

namespace zt {

class ApplicationFollower;
class AssetStore;
class Autostart;
class ForegroundWatcher;
class HidBackend;
class MainWindow;
class NativeServices;
class Storage;
class TrayIcon;
struct StartActivation;

/// The native shell: the main window with its page host, the tray icon, the native services
/// and the command table, wired together; with the program's storage, also the watcher of the
/// application in front and the follower that switches the mice after it.
class Shell : public QObject
{
    Q_OBJECT
public:
    static inline const QString TRAY_PICTURE = QStringLiteral(":/shell/icons/favicon.png");

    explicit Shell(const AssetStore *assets, const QString &trayPicture = TRAY_PICTURE,
                   QObject *parent = nullptr);
    /// The shell of the program that `identity` names (the demo has its own).
    Shell(const AssetStore *assets, const ProgramIdentity &identity,
          const QString &trayPicture = TRAY_PICTURE, QObject *parent = nullptr);
    ~Shell() override;

    MainWindow *window() const { return m_window; }
    TrayIcon *tray() const { return m_tray; }
    NativeServices *services() const { return m_services; }
    /// The follower of the application in front; null until followDevices got the storage.
    ApplicationFollower *follower() const { return m_follower; }
    /// What tells the follower which application is in front; null as the follower is.
    ForegroundWatcher *watcher() const { return m_watcher.get(); }
    const ProgramIdentity &identity() const { return m_identity; }

    /// Where "Start with the session" keeps its entry; the shell owns it.
    void setAutostart(std::unique_ptr<Autostart> autostart);
    /// The tray menu lists the mice that `backend` finds, and follows their arrivals and
    /// removals. With `storage` (the program's), the mice also follow the application in
    /// front, as the tray's "Follow applications" says.
    void followDevices(HidBackend *backend, Storage *storage = nullptr);

    /// Loads the start document and shows the window focused; once its first frame is on the
    /// screen, the program icon is decoded and the tray icon shows with it. `hidden` keeps the
    /// window in the notification area (or minimized, where there is none), and ends the
    /// start's notification `startupId`.
    void start(bool hidden = false, const QString &startupId = {});
    /// A later start handed over: show and focus the window with the start's activation (its
    /// arguments are ignored).
    void activateFromSecondStart(const StartActivation &activation);

signals:
    /// Quit was chosen; the application is to end with exit code 0.
    void quitRequested();
    /// The tray icon was shown, with the program icon, after the window's first frame.
    void trayShown();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /// Asks first while an update sends its image; then quits if the user agreed.
    QCoro::Task<> quitAfterQuestion();
    void afterFirstFrame();
    void openDevice(const QString &productName);
    void refreshDevices();
    void startFollowing(HidBackend *backend, Storage *storage);
    void updateFollowEntry();

    ProgramIdentity m_identity;
    MainWindow *m_window = nullptr;
    TrayIcon *m_tray = nullptr;
    NativeServices *m_services = nullptr;
    std::unique_ptr<Autostart> m_autostart;
    HidBackend *m_backend = nullptr;
    QString m_trayPicture;
    std::unique_ptr<ForegroundWatcher> m_watcher;
    ApplicationFollower *m_follower = nullptr;
};

/// The panels of the program's device page, as every panel folder registers them.
DevicePanels programPanels();

/// Runs the program: command line, single instance, identity, theme, shell and event loop.
/// `configure` gives the page host its document and page factories; `identity` names the
/// instance lock, the data folder and how the desktop shows the program. Yields the exit code.
int runShell(int &argc, char **argv, const std::function<void(Shell &)> &configure,
             const ProgramIdentity &identity = AppIdentity::program());

} // namespace zt
