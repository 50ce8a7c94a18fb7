// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/main_window.h"

#include "panels/others/update_guard.h"
#include "storage/app_identity.h"
#include "ui/page_host.h"
#include "ui/toast.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <QStackedLayout>
#include <QSystemTrayIcon>
#include <QWindow>

Q_DECLARE_LOGGING_CATEGORY(lcShell)

namespace zt {

MainWindow::MainWindow(const AssetStore *assets, QWidget *parent, ScreenArea screenArea)
    : QWidget(parent), m_screenArea(std::move(screenArea))
{
    setObjectName(QStringLiteral("main"));
    setWindowTitle(AppIdentity::PRODUCT_NAME);
    if (!m_screenArea)
        m_screenArea = [this] {
            const QScreen *on = screen();
            return on ? on->availableGeometry() : QRect();
        };
    applyMinimum();
    // The requested 800 x 600 lies below the minimum: the window opens at the minimum.
    resize(800, 600);

    auto *layout = new QStackedLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pageHost = new PageHost(assets, this);
    layout->addWidget(m_pageHost);
    m_toasts = new ToastOverlay(this);
    m_pageHost->setToasts(m_toasts);

    m_trayAvailable = [] {
        return QSystemTrayIcon::isSystemTrayAvailable();
    };

    // Without a tray icon there is no Quit entry; the usual shortcut stands in for it.
    auto *quit = new QShortcut(QKeySequence::Quit, this);
    connect(quit, &QShortcut::activated, this, [this] {
        if (!m_trayAvailable())
            emit quitRequested();
    });

    placeOnScreen();
}

void MainWindow::setTrayAvailable(std::function<bool()> trayAvailable)
{
    m_trayAvailable = std::move(trayAvailable);
}

QSize MainWindow::minimumSizeFor(const QSize &room)
{
    const QSize described(MIN_WIDTH, MIN_HEIGHT);
    return room.isEmpty() ? described : described.boundedTo(room);
}

bool MainWindow::fitsDescribedSize(const QSize &room)
{
    return room.width() >= MIN_WIDTH && room.height() >= MIN_HEIGHT;
}

QMargins MainWindow::frame() const
{
    // Known once a window manager has framed the shown window; none before.
    const QRect outer = frameGeometry();
    const QRect inner = geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

QRect MainWindow::room() const
{
    const QRect available = m_screenArea();
    return available.isEmpty() ? available : available.marginsRemoved(frame());
}

void MainWindow::applyMinimum()
{
    setMinimumSize(minimumSizeFor(room().size()));
}

void MainWindow::placeOnScreen()
{
    const QRect available = room();
    if (available.isEmpty())
        return;
    if (!fitsDescribedSize(available.size())) {
        // Fitting where nothing maximizes (no window manager), maximized everywhere else.
        setGeometry(available);
        setWindowState(windowState() | Qt::WindowMaximized);
        return;
    }
    QRect frame(QPoint(0, 0), size());
    frame.moveCenter(available.center());
    move(frame.topLeft());
}

void MainWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_followsScreen && windowHandle()) {
        m_followsScreen = true;
        connect(windowHandle(), &QWindow::screenChanged, this, &MainWindow::followScreen);
        followScreen(windowHandle()->screen());
    }
}

void MainWindow::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    applyMinimum(); // the frame may have just become known
}

void MainWindow::followScreen(QScreen *screen)
{
    disconnect(m_screenConnection);
    if (screen)
        m_screenConnection =
            connect(screen, &QScreen::availableGeometryChanged, this, &MainWindow::applyMinimum);
    applyMinimum();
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
    closeAfterQuestion(); // not awaited: the question decides
}

QCoro::Task<> MainWindow::closeAfterQuestion()
{
    if (m_asking)
        co_return;
    m_asking = true;
    QPointer<MainWindow> self(this);
    auto asking = confirmLeaveDuringUpdate(m_pageHost->document(), this, UpdateLeave::HideToTray);
    const bool leave = co_await asking;
    if (!self)
        co_return;
    m_asking = false;
    if (!leave)
        co_return;
    if (m_trayAvailable()) {
        hide();
        co_return;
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
