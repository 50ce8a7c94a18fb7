#include "src/main_window.h"

#include "firmware/widgets/update_guard.h"
#include "storage/app_identity.h"
#include "ui/page_host.h"
#include "ui/picture_loader.h"
#include "ui/toast.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QScreen>
#include <QShortcut>
#include <QStackedLayout>
#include <QSystemTrayIcon>

Q_DECLARE_LOGGING_CATEGORY(lcShell)

namespace zt {

MainWindow::MainWindow(const AssetStore *assets, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("main"));
    setWindowTitle(AppIdentity::PRODUCT_NAME);
    setMinimumSize(MIN_WIDTH, MIN_HEIGHT);
    // The requested 800 x 600 lies below the minimum: the window opens at the minimum.
    resize(800, 600);

    auto *layout = new QStackedLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pageHost = new PageHost(assets, this);
    if (assets)
        m_pageHost->setPicture(PictureLoader::decodeLater(*assets, QStringLiteral("/dark_bg.png")));
    layout->addWidget(m_pageHost);
    m_toasts = new ToastOverlay(this);
    // A full reload starts the page afresh: messages of the discarded page go with it.
    connect(m_pageHost, &PageHost::documentReplaced, m_toasts, &ToastOverlay::clear);

    m_trayAvailable = [] {
        return QSystemTrayIcon::isSystemTrayAvailable();
    };

    // Without a tray icon there is no Quit entry; the usual shortcut stands in for it.
    auto *quit = new QShortcut(QKeySequence::Quit, this);
    connect(quit, &QShortcut::activated, this, [this] {
        if (!m_trayAvailable())
            emit quitRequested();
    });

    centreOnScreen();
}

void MainWindow::setTrayAvailable(std::function<bool()> trayAvailable)
{
    m_trayAvailable = std::move(trayAvailable);
}

void MainWindow::centreOnScreen()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    QRect frame(QPoint(0, 0), size());
    frame.moveCenter(available.center());
    // On a screen smaller than the window, keep the title bar reachable.
    frame.moveTopLeft(
        QPoint(std::max(frame.left(), available.left()), std::max(frame.top(), available.top())));
    move(frame.topLeft());
}

void MainWindow::activateFromTray()
{
    // Each step on its own: a failure of one must not stop the others.
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    activateFromSecondStart();
}

void MainWindow::activateFromSecondStart()
{
    show();
    raise();
    activateWindow();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    event->ignore();
    // The update goes on in the tray, but the user is told before the window disappears.
    if (!confirmLeaveDuringUpdate(m_pageHost->document(), this, UpdateLeave::HideToTray))
        return;
    if (m_trayAvailable()) {
        hide();
        return;
    }
    // A hidden window without a tray icon could not be found again: keep it in the task bar.
    if (!m_warnedNoTray) {
        qCWarning(lcShell) << "no system tray: closing minimizes the window instead of hiding it;"
                           << "press Ctrl+Q in the window to quit";
        m_warnedNoTray = true;
    }
    showMinimized();
}

} // namespace zt
