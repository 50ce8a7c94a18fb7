#pragma once

#include <QWidget>
#include <functional>

namespace zt {

class AssetStore;
class PageHost;
class ToastOverlay;

/// The one main window ("main"): hosts the page, and is hidden, not closed, when the user
/// closes it (the page and its mouse connection keep running).
class MainWindow : public QWidget
{
    Q_OBJECT
public:
    static constexpr int MIN_WIDTH = 1530;
    static constexpr int MIN_HEIGHT = 865;

    explicit MainWindow(const AssetStore *assets, QWidget *parent = nullptr);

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

private:
    void centreOnScreen();

    PageHost *m_pageHost = nullptr;
    ToastOverlay *m_toasts = nullptr;
    std::function<bool()> m_trayAvailable;
    bool m_warnedNoTray = false;
};

} // namespace zt
