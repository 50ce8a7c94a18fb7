// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMargins>
#include <QRect>
#include <QWidget>
#include <functional>
#include <qcoro/qcorotask.h>

class QScreen;

namespace zt {

class AssetStore;
class PageHost;
class ToastOverlay;

/// The one main window ("main"): hosts the page, and is hidden, not closed, when the user
/// closes it (the page and its mouse connection keep running). It opens centred at its
/// minimum of 1530 x 865; on a screen with less room (a 1366 x 768 laptop, 1920 x 1080 at
/// 150 %) the minimum gives way to the room there is, the window opens maximized within it,
/// and the page scrolls.
class MainWindow : public QWidget
{
    Q_OBJECT
public:
    static constexpr int MIN_WIDTH = 1530;
    static constexpr int MIN_HEIGHT = 865;

    /// Yields the available geometry of the screen the window is on (without task bars).
    using ScreenArea = std::function<QRect()>;

    /// `screenArea` stands in for the window's screen (tests give a small one); without it the
    /// window asks the screen it is on.
    explicit MainWindow(const AssetStore *assets, QWidget *parent = nullptr,
                        ScreenArea screenArea = {});

    /// The smallest inner size on a screen whose available room is `room`: the described
    /// 1530 x 865, or less where the room is smaller.
    static QSize minimumSizeFor(const QSize &room);
    /// Whether the described minimum fits into `room` (else the window opens maximized).
    static bool fitsDescribedSize(const QSize &room);

    PageHost *pageHost() const { return m_pageHost; }
    ToastOverlay *toasts() const { return m_toasts; }

    /// Tells whether a tray icon can bring the window back; without one a close minimizes.
    void setTrayAvailable(std::function<bool()> trayAvailable);

    /// The tray's activation: unminimize, show, focus.
    void activateFromTray();
    /// A later start's activation: show and focus, a minimized window stays minimized.
    void activateFromSecondStart();

signals:
    /// Quit was asked for from the window (only offered while there is no tray icon).
    void quitRequested();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    /// Hides (or minimizes) the window once the user agreed to leave a running update.
    QCoro::Task<> closeAfterQuestion();
    void placeOnScreen();
    /// Holds the minimum to the room the screen leaves inside the window's frame.
    void applyMinimum();
    void followScreen(QScreen *screen);
    /// The room for the window's inside: the screen's available area less the frame.
    QRect room() const;
    QMargins frame() const;

    PageHost *m_pageHost = nullptr;
    ToastOverlay *m_toasts = nullptr;
    ScreenArea m_screenArea;
    bool m_followsScreen = false;
    QMetaObject::Connection m_screenConnection;
    std::function<bool()> m_trayAvailable;
    bool m_warnedNoTray = false;
    bool m_asking = false; ///< the leave question is open: a second close waits for it
};

} // namespace zt
