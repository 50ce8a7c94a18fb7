// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "device/hid_discovery.h"
#include "ui/device_chooser.h"

#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <chrono>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class QLabel;
class QMenu;
class QPushButton;
class QScrollArea;
class QTimer;

namespace zt {

class DeviceCard;
class FlowLayout;
class PageDocument;
class PrimaryButton;
class StateStore;

/// The home page ("/"): the reachable mice as cards, kept current while the mouse's devices come
/// and go (one reload 300 ms after the last of a burst of events), the add-device block, and
/// the language menu. It opens no device: a click on a named card asks for its device page.
/// Its own state store, made fresh for the page once its first frame is out, serves only as a
/// refresh trigger.
/// From the keyboard, Tab goes from the language button to the add-device button and on
/// through the cards; the arrow keys move between the cards, Enter or Space opens one.
class HomePage : public QWidget
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds DEFAULT_REFRESH_DELAY{300};
    /// The product picture drawn at the cards' size, for a pixel ratio.
    struct CardPicture
    {
        qreal devicePixelRatio;
        const char *path;
    };
    static constexpr CardPicture CARD_PICTURES[] = {
        {1.0, "/products/mouse_q27_card.png"},
        {1.5, "/products/mouse_q27_card@1.5x.png"},
        {2.0, "/products/mouse_q27_card@2x.png"},
    };
    /// The card picture for a pixel ratio: the smallest drawn for it or a larger one, so that
    /// it is only ever scaled down.
    static QString cardPicturePath(qreal devicePixelRatio);

    HomePage(PageDocument *document, QWidget *parent = nullptr,
             std::chrono::milliseconds refreshDelay = DEFAULT_REFRESH_DELAY);
    ~HomePage() override;

    /// The page's own store; it lives as long as the page, made after the first frame (or when
    /// asked for before it).
    StateStore *store();
    /// The entries shown as cards, in the order discovery gave them.
    const QList<DeviceEntry> &devices() const { return m_devices; }
    /// Whether a listing or an access request is running.
    bool isBusy() const { return m_busy > 0; }
    /// Increased by every reload of the list after the first.
    int refreshCounter() const { return m_refreshCounter; }
    /// (Re)starts the debounce timer; when it runs out, the list reloads once.
    void requestRefresh();
    /// Lists the devices again at once (the refresh counter increases).
    void increaseRefreshCounter();
    /// The device chooser's grant: a fresh listing, then a reload if a device was granted.
    QCoro::Task<> addDevice();
    /// The add-device button's action: the grant, then the chooser of the mice found (or of
    /// what to check when there are none) over the page.
    QCoro::Task<> chooseDevice();
    /// The chooser opened last, while it is open.
    DeviceChooser *chooser() const { return m_chooser; }

    QList<DeviceCard *> cards() const;

signals:
    /// The user opened a device: the device page's address.
    void navigateRequested(const QString &url);
    /// A listing finished and the cards show its result.
    void listLoaded();
    /// The page's first frame, every picture in it, was put on the screen.
    void firstPainted();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    /// Enter presses the focused button, as Space does.
    void keyPressEvent(QKeyEvent *event) override;
    /// Orders the Tab key along the page as it is now, then moves the focus.
    bool focusNextPrevChild(bool next) override;

private:
    /// The card that had the focus before the cards were made anew.
    struct FocusedCard
    {
        int index = -1;
        QString address;
        bool ring = false;
    };

    QWidget *makeHeader();
    QWidget *makeBody();
    QCoro::Task<> loadList();
    void setDevices(const QList<DeviceEntry> &devices);
    FocusedCard focusedCard() const;
    void restoreFocus(const FocusedCard &focused);
    void moveCardFocus(DeviceCard *from, Qt::Key key);
    static DeviceCard *cardInNextRow(const QList<DeviceCard *> &shown, const DeviceCard *from,
                                     bool down);
    void beginBusy();
    void endBusy();
    void retranslate();
    void rebuildLanguageMenu();
    void updateSpinner();

    QPointer<PageDocument> m_document;
    QPointer<DeviceChooser> m_chooser;
    std::unique_ptr<StateStore> m_store;
    QList<DeviceEntry> m_devices;
    int m_busy = 0;
    int m_refreshCounter = 0;
    int m_loadGeneration = 0;
    bool m_painted = false;
    QPixmap m_productPicture;

    QTimer *m_refreshTimer = nullptr;
    QTimer *m_spinnerTimer = nullptr;
    int m_spinnerAngle = 0;
    QPushButton *m_languageButton = nullptr;
    QLabel *m_languageLabel = nullptr;
    QMenu *m_languageMenu = nullptr;
    PrimaryButton *m_addButton = nullptr;
    QLabel *m_countLabel = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_cardArea = nullptr;
    FlowLayout *m_cardLayout = nullptr;
};

} // namespace zt
