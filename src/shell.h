#pragma once

#include "storage/app_identity.h"
#include "ui/device_panels.h"
#include "ui/page_host.h"

#include <QObject>
#include <QString>
#include <functional>
#include <qcoro/qcorotask.h>

class QApplication;

namespace zt {

class AssetStore;
class MainWindow;
class NativeServices;
class TrayIcon;

/// The native shell: the main window with its page host, the tray icon, the native services
/// and the command table, wired together.
class Shell : public QObject
{
    Q_OBJECT
public:
    static inline const QString TRAY_PICTURE = QStringLiteral(":/shell/icons/favicon.png");

    explicit Shell(const AssetStore *assets, const QString &trayPicture = TRAY_PICTURE,
                   QObject *parent = nullptr);
    ~Shell() override;

    MainWindow *window() const { return m_window; }
    TrayIcon *tray() const { return m_tray; }
    NativeServices *services() const { return m_services; }

    /// Loads the start document and shows the window focused; once its first frame is on the
    /// screen, the program icon is decoded and the tray icon shows with it.
    void start();
    /// A later start handed over: show and focus the window (its arguments are ignored).
    void activateFromSecondStart();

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

    MainWindow *m_window = nullptr;
    TrayIcon *m_tray = nullptr;
    NativeServices *m_services = nullptr;
    QString m_trayPicture;
};

/// The panels of the program's device page, as every panel folder registers them.
DevicePanels programPanels();

/// Runs the program: single instance, identity, theme, shell and event loop. `configure` gives
/// the page host its document and page factories; `identifier` names the instance lock and the
/// data folder. Yields the exit code.
int runShell(int &argc, char **argv, const std::function<void(Shell &)> &configure,
             const QString &identifier = AppIdentity::IDENTIFIER);

} // namespace zt
