// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/device_panels.h"
#include "ui/result_presenter.h"
#include "ui/router.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <qcoro/qcorotask.h>

class QLabel;
class QStackedLayout;
class QToolButton;

namespace zt {

class PageDocument;
class StateStore;
class TabFrame;

/// What the device page tells a hosting window about the mouse.
struct HostDeviceState
{
    int battery = 100;
    int wired = 1;
    int charge = 0;
    int online = 0;
    friend bool operator==(const HostDeviceState &, const HostDeviceState &) = default;
};

/// The device page ("/detail?productName=..."): opens the named mouse through its own state
/// store, made fresh with the page, and, once it is open, shows the frame: header with the way
/// back, side panel with the product's name and the registered side content, and the tab frame
/// with the registered panels and the connection mode. Until then it shows nothing but the page
/// colour. An arrival of the mouse connects again; its removal closes the page's dialogs (each
/// answers no) and sends the window home by a full reload. From the keyboard, Ctrl+Tab and
/// Ctrl+Shift+Tab (or Ctrl+PgDown and Ctrl+PgUp) change the tab, and Escape or Alt+Left goes back
/// as the back control does.
class DevicePage : public QWidget
{
    Q_OBJECT
public:
    /// Builds the page and every panel of `panels`, and starts opening the route's mouse.
    /// `toasts` show what the panels' operations did (none: their messages go to the log).
    DevicePage(PageDocument *document, const Route &route, const DevicePanels &panels = {},
               ToastOverlay *toasts = nullptr, QWidget *parent = nullptr);
    ~DevicePage() override;

    /// The page's own store; it lives as long as the page.
    StateStore *store() const { return m_store.get(); }
    /// The product name of the route (empty when the address had none).
    QString productName() const { return m_productName; }
    /// Whether the frame is shown (a device is open), rather than the blank page.
    bool isFrameShown() const;
    /// Whether an opening call of this page is running.
    bool isOpening() const { return m_opening; }

    /// The mouse's state for a hosting window: battery, wired, charging, online.
    QCoro::Task<HostDeviceState> getBatteryAndWired() const;

    TabFrame *tabFrame() const { return m_tabs; }
    /// The line that tells that the mouse is off or does not answer (hidden while it answers).
    QLabel *silentNotice() const { return m_silentNotice; }

signals:
    /// The back control was clicked: one step back in the window's history.
    void backRequested();
    /// A device went away: the start address is to be loaded afresh.
    void homeRequested();
    /// The frame appeared (true) or gave way to the blank page (false).
    void frameShownChanged(bool shown);
    /// The mouse was found but its configuration interface could not be opened; `message`
    /// tells the user why and how to fix it.
    void openFailed(const QString &message);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    /// Orders the Tab key along the page as it is now, then moves the focus.
    bool focusNextPrevChild(bool next) override;

private:
    void reportOpenFailure();
    void makeShortcuts();
    /// Whether the keyboard works in the frame now (not in something laid over the page).
    bool keyboardInFrame() const;
    QWidget *makeFrame();
    QWidget *makeHeader();
    QWidget *makeSidePanel();
    QWidget *makeStatusArea();
    void buildPanels(const DevicePanels &panels);
    QCoro::Task<> openDevice(QString productName);
    void onArrival();
    void onRemoval();
    /// Closes the dialogs, menus and pop-ups open over the page, each answering no.
    void closeWindows();
    void updateFrame();
    void updateTitle();
    void updateMode();
    /// While the open mouse does not answer, the panels take no edits and the notice says why.
    void updateAnswering();
    void loadProfilesIfNeeded();
    void retranslate();
    /// The name a hosting window publishes for the page to connect to; this shell has none.
    QString hostDeviceName() const { return {}; }

    QPointer<PageDocument> m_document;
    std::unique_ptr<StateStore> m_store;
    ResultPresenter m_presenter;
    QString m_productName;
    bool m_opening = false;
    bool m_loadingProfiles = false;

    QStackedLayout *m_states = nullptr;
    QWidget *m_blank = nullptr;
    QWidget *m_frame = nullptr;
    QToolButton *m_back = nullptr;
    QLabel *m_title = nullptr;
    QWidget *m_sideContent = nullptr;
    TabFrame *m_tabs = nullptr;
    QLabel *m_modeIcon = nullptr;
    QLabel *m_modeLabel = nullptr;
    QLabel *m_silentNotice = nullptr;
    QLabel *m_statusDot = nullptr;
};

} // namespace zt
