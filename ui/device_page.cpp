// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/device_page.h"

#include "device/device_link.h"
#include "device/device_monitor.h"
#include "device/hid_discovery.h"
#include "i18n/language_service.h"
#include "protocol/product_table.h"
#include "state/state_store.h"
#include "ui/enter_key.h"
#include "ui/focus_order.h"
#include "ui/focus_ring.h"
#include "ui/page_document.h"
#include "ui/tab_frame.h"
#include "ui/theme.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLoggingCategory>
#include <QShortcut>
#include <QStackedLayout>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

Q_DECLARE_LOGGING_CATEGORY(lcRouter)

namespace zt {

namespace {

constexpr int HEADER_HEIGHT = 60;
constexpr int SIDE_WIDTH = 250;
constexpr int SIDE_MIN_HEIGHT = 708;
constexpr int MAIN_MIN_WIDTH = 1030;
constexpr int MODE_ICON_SIZE = 24;

} // namespace

DevicePage::DevicePage(PageDocument *document, const Route &route, const DevicePanels &panels,
                       ToastOverlay *toasts, QWidget *parent)
    : QWidget(parent), m_document(document), m_store(document->makeStore()),
      m_presenter(toasts, document->language()), m_productName(route.productName)
{
    setObjectName(QStringLiteral("devicePage"));
    m_states = new QStackedLayout(this);
    m_states->setContentsMargins(0, 0, 0, 0);
    m_blank = new QWidget;
    m_blank->setObjectName(QStringLiteral("deviceWaiting"));
    m_states->addWidget(m_blank);
    m_frame = makeFrame();
    m_states->addWidget(m_frame);
    buildPanels(panels);

    StateStore *store = m_store.get();
    connect(store, &StateStore::deviceStatusChanged, this, &DevicePage::updateFrame);
    connect(store, &StateStore::deviceNameChanged, this, &DevicePage::updateTitle);
    connect(store, &StateStore::connectionModeChanged, this, &DevicePage::updateMode);
    connect(store, &StateStore::mouseAnswersChanged, this, &DevicePage::updateAnswering);
    connect(store, &StateStore::deviceStatusChanged, this, &DevicePage::updateAnswering);
    connect(store, &StateStore::deviceIdChanged, this, &DevicePage::loadProfilesIfNeeded);
    // What an opening did that the user must hear of: a configuration written to the mouse
    // because an earlier write was not confirmed, or values the program refuses.
    connect(store, &StateStore::openingFinished, this, [this](const OperationResult &result) {
        qCDebug(lcRouter) << "page read the mouse";
        m_presenter.present(result);
    });
    connect(store->profile(), &ProfileStore::profilesChanged, this,
            &DevicePage::loadProfilesIfNeeded);
    connect(document->language(), &LanguageService::languageChanged, this,
            &DevicePage::retranslate);
    connect(m_tabs, &TabFrame::tabClicked, store,
            [store](TabKey key) { store->setCurrentTab(tabKeyName(key)); });
    makeShortcuts();
    retranslate();
    updateTitle();
    updateFrame();
    updateAnswering();

    DeviceMonitor *monitor = document->link()->monitor();
    connect(monitor, &DeviceMonitor::deviceConnected, this, &DevicePage::onArrival);
    connect(monitor, &DeviceMonitor::deviceRemoved, this, &DevicePage::onRemoval);
    monitor->startMonitoring(this);

    // Not awaited: the frame follows deviceStatus. The store is new, so no device is open yet.
    openDevice(m_productName.isEmpty() ? hostDeviceName() : m_productName);
}

DevicePage::~DevicePage()
{
    if (m_document)
        m_document->link()->monitor()->stopMonitoring(this);
    // The panels go before the store they show; the store goes before the document's link.
    delete m_frame;
    m_frame = nullptr;
}

QWidget *DevicePage::makeFrame()
{
    auto *frame = new QWidget;
    frame->setObjectName(QStringLiteral("deviceFrame"));
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QWidget *header = makeHeader();
    column->addWidget(header);

    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    QWidget *side = makeSidePanel();
    body->addWidget(side);
    auto *main = new QVBoxLayout;
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);
    m_silentNotice = new QLabel;
    m_silentNotice->setObjectName(QStringLiteral("mouseSilentNotice"));
    m_silentNotice->setWordWrap(true);
    m_silentNotice->setAlignment(Qt::AlignCenter);
    m_silentNotice->hide();
    main->addWidget(m_silentNotice);
    m_tabs = new TabFrame(m_document->assets());
    m_tabs->setMinimumWidth(MAIN_MIN_WIDTH);
    m_tabs->setStatusWidget(makeStatusArea());
    main->addWidget(m_tabs, 1);
    body->addLayout(main, 1);
    column->addLayout(body, 1);
    // The side panel stands left of the tabs but is read after them: header, tabs, panel, side.
    FocusOrder::setSections(frame, {header, m_tabs, side});
    return frame;
}

QWidget *DevicePage::makeHeader()
{
    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("deviceHeader"));
    header->setFixedHeight(HEADER_HEIGHT);
    header->setAttribute(Qt::WA_StyledBackground);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(16, 10, 24, 10);

    // The arrow and the title are one control: clicking either goes back.
    m_back = new QToolButton;
    m_back->setObjectName(QStringLiteral("backButton"));
    m_back->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_back->setCursor(Qt::PointingHandCursor);
    m_back->setIconSize(QSize(20, 20));
    FocusRing::track(m_back);
    m_back->setIcon(
        QIcon(Theme::tintedIcon(m_document->assets(), QStringLiteral("/svgs/arrow-left.svg"),
                                Qt::white, QSize(20, 20), devicePixelRatioF())));
    connect(m_back, &QToolButton::clicked, this, &DevicePage::backRequested);
    row->addWidget(m_back, 0, Qt::AlignLeft | Qt::AlignVCenter);
    row->addStretch(1);

    auto *logo = new QLabel;
    logo->setObjectName(QStringLiteral("logo"));
    logo->setAccessibleName(QGuiApplication::applicationDisplayName());
    const QPixmap logoPicture = Theme::picture(m_document->assets(), QStringLiteral("/logo.png"));
    if (!logoPicture.isNull()) {
        const qreal dpr = devicePixelRatioF();
        QPixmap scaled = logoPicture.scaledToHeight(qRound(40 * dpr), Qt::SmoothTransformation);
        scaled.setDevicePixelRatio(dpr);
        logo->setPixmap(scaled);
    }
    row->addWidget(logo, 0, Qt::AlignRight | Qt::AlignVCenter);
    return header;
}

QWidget *DevicePage::makeSidePanel()
{
    auto *side = new QWidget;
    side->setObjectName(QStringLiteral("sidePanel"));
    side->setFixedWidth(SIDE_WIDTH);
    side->setMinimumHeight(SIDE_MIN_HEIGHT);
    side->setAttribute(Qt::WA_StyledBackground);
    auto *column = new QVBoxLayout(side);
    column->setContentsMargins(0, 24, 0, 16);
    column->setSpacing(0);

    auto *titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(25, 0, 25, 0);
    titleRow->setSpacing(10);
    auto *dot = new QLabel;
    dot->setObjectName(QStringLiteral("statusDot"));
    dot->setFixedSize(8, 8);
    m_statusDot = dot;
    m_title = new QLabel;
    m_title->setObjectName(QStringLiteral("deviceTitle"));
    titleRow->addWidget(dot, 0, Qt::AlignVCenter);
    titleRow->addWidget(m_title, 1, Qt::AlignVCenter);
    column->addLayout(titleRow);
    column->addSpacing(18);

    auto *rule = new QFrame;
    rule->setObjectName(QStringLiteral("sideRule"));
    rule->setFixedSize(200, 1);
    column->addWidget(rule, 0, Qt::AlignHCenter);
    column->addSpacing(16);

    // The configuration buttons and list come here.
    m_sideContent = new QWidget;
    m_sideContent->setObjectName(QStringLiteral("sideContent"));
    auto *content = new QVBoxLayout(m_sideContent);
    content->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_sideContent, 1);
    return side;
}

void DevicePage::buildPanels(const DevicePanels &panels)
{
    const PanelContext context{m_store.get(), m_document, this, &m_presenter};
    for (TabKey key : TAB_KEYS)
        if (const PanelFactory &make = panels.tabPanel(key))
            m_tabs->setPanel(key, make(context));
    if (const PanelFactory &make = panels.sidePanel())
        if (QWidget *content = make(context))
            m_sideContent->layout()->addWidget(content);
}

QWidget *DevicePage::makeStatusArea()
{
    auto *status = new QWidget;
    status->setObjectName(QStringLiteral("statusArea"));
    auto *row = new QHBoxLayout(status);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    m_modeIcon = new QLabel;
    m_modeIcon->setObjectName(QStringLiteral("modeIcon"));
    m_modeIcon->setFixedSize(MODE_ICON_SIZE, MODE_ICON_SIZE);
    m_modeLabel = new QLabel;
    m_modeLabel->setObjectName(QStringLiteral("modeLabel"));
    row->addWidget(m_modeIcon);
    row->addWidget(m_modeLabel);
    return status;
}

void DevicePage::makeShortcuts()
{
    const auto add = [this](const QList<QKeySequence> &keys, int delta) {
        auto *shortcut = new QShortcut(this);
        shortcut->setKeys(keys);
        connect(shortcut, &QShortcut::activated, this, [this, delta] {
            if (isFrameShown() && keyboardInFrame())
                m_tabs->step(delta);
        });
    };
    // Shift+Tab arrives as Backtab on some systems, with or without the Shift it implies.
    add({QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageDown)}, 1);
    add({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab),
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
         QKeySequence(Qt::CTRL | Qt::Key_Backtab), QKeySequence(Qt::CTRL | Qt::Key_PageUp)},
        -1);
}

bool DevicePage::keyboardInFrame() const
{
    // An editor laid over the page (the macro editor) keeps its keys: the tabs under it stay.
    const QWidget *focus = QApplication::focusWidget();
    return !focus || focus == this || m_frame->isAncestorOf(focus) || !isAncestorOf(focus);
}

bool DevicePage::focusNextPrevChild(bool next)
{
    // Rows, tiles and panels made after the page would otherwise come last, after the side.
    FocusOrder::apply(this);
    return QWidget::focusNextPrevChild(next);
}

void DevicePage::keyPressEvent(QKeyEvent *event)
{
    const bool escape = event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier;
    const bool altLeft = event->key() == Qt::Key_Left && event->modifiers() == Qt::AltModifier;
    if (isFrameShown() && keyboardInFrame() &&
        (escape || altLeft || event->matches(QKeySequence::Back))) {
        emit backRequested();
        return;
    }
    if (pressFocusedButton(this, event))
        return;
    QWidget::keyPressEvent(event);
}

QCoro::Task<> DevicePage::openDevice(QString productName)
{
    // One opening call at a time; a device arrival connects on its own, unguarded.
    if (m_opening)
        co_return;
    m_opening = true;
    QPointer<DevicePage> self(this);
    auto connecting = m_store->connectMouse(connectionFilters(), productName);
    co_await connecting;
    if (!self)
        co_return;
    m_opening = false;
    // Queued: a refused open may end within the constructor, before anyone listens.
    QMetaObject::invokeMethod(this, &DevicePage::reportOpenFailure, Qt::QueuedConnection);
}

void DevicePage::reportOpenFailure()
{
    // Without this the page would show the product defaults as if the mouse had answered.
    if (const QString why = m_store->openError(); !why.isEmpty())
        emit openFailed(why);
}

void DevicePage::onArrival()
{
    m_store->connectMouse(connectionFilters(), hostDeviceName()); // not awaited
}

void DevicePage::onRemoval()
{
    // The removal of either of the mouse's connections counts, whichever one is open.
    m_store->disconnectMouse();
    // The questions of the page go with the mouse: none is answered for a page that is going.
    closeWindows();
    emit homeRequested();
}

void DevicePage::closeWindows()
{
    QList<QPointer<QWidget>> windows;
    for (QWidget *child : findChildren<QWidget *>())
        if (child->isWindow())
            windows.append(child);
    for (const QPointer<QWidget> &window : std::as_const(windows)) {
        if (!window || !window->isWindow() || !window->isVisible())
            continue;
        if (auto *dialog = qobject_cast<QDialog *>(window.data()))
            dialog->reject();
        if (window && window->isVisible())
            window->close();
        // A dialog that refuses to close now (an update that is sending) goes with the page.
        if (window && window->isVisible())
            window->hide();
    }
}

bool DevicePage::isFrameShown() const
{
    return m_states->currentWidget() == m_frame;
}

void DevicePage::updateFrame()
{
    const bool show = m_frame && m_store->deviceStatus();
    if (show == isFrameShown())
        return;
    m_states->setCurrentWidget(show ? m_frame : m_blank);
    if (show) {
        updateMode();
        loadProfilesIfNeeded();
        // With nothing focused the page's keys would not reach it; the tab row takes them.
        if (!window()->focusWidget())
            m_tabs->tabButton(m_tabs->currentKey())->setFocus(Qt::OtherFocusReason);
    }
    emit frameShownChanged(show);
}

void DevicePage::updateTitle()
{
    m_title->setText(findProduct(m_store->deviceName()).displayName);
}

void DevicePage::updateMode()
{
    if (!m_document)
        return;
    const bool wired = m_store->isOnCable();
    m_modeIcon->setPixmap(Theme::tintedIcon(
        m_document->assets(),
        wired ? QStringLiteral("/svgs/mode_usb.svg") : QStringLiteral("/svgs/mode_dongle.svg"),
        Qt::white, QSize(MODE_ICON_SIZE, MODE_ICON_SIZE), devicePixelRatioF()));
    m_modeLabel->setText(m_document->language()->t(wired ? QStringLiteral("wiredConnect")
                                                         : QStringLiteral("2.4GConnect")));
}

void DevicePage::updateAnswering()
{
    // The panels would show the product's values as the mouse's and send edits nowhere.
    const bool silent = m_store->deviceStatus() && !m_store->mouseAnswers();
    m_silentNotice->setVisible(silent);
    // The green dot says the mouse is there; a silent one shows grey.
    m_statusDot->setProperty("silent", silent);
    m_statusDot->style()->unpolish(m_statusDot);
    m_statusDot->style()->polish(m_statusDot);
    for (TabKey key : TAB_KEYS)
        if (QWidget *panel = m_tabs->panel(key))
            panel->setEnabled(!silent);
    m_sideContent->setEnabled(!silent);
}

void DevicePage::loadProfilesIfNeeded()
{
    if (m_loadingProfiles)
        return;
    const QString deviceId = m_store->deviceId();
    if (deviceId.isEmpty() || !m_store->profile()->profiles().isEmpty())
        return;
    // initProfiles announces its list, which brings us back here.
    m_loadingProfiles = true;
    m_store->initProfiles(deviceId);
    m_loadingProfiles = false;
}

void DevicePage::retranslate()
{
    if (!m_document)
        return;
    const LanguageService *language = m_document->language();
    m_back->setText(language->t(QStringLiteral("myEquipment")));
    m_silentNotice->setText(language->t(QStringLiteral("mouseNotAnswering")));
    m_tabs->setLabels([language](const QString &key) { return language->t(key); });
    updateMode();
}

QCoro::Task<HostDeviceState> DevicePage::getBatteryAndWired() const
{
    HostDeviceState state;
    if (m_store->deviceStatus() && m_store->connectedMouse()) {
        state.battery = m_store->battery() != 0 ? m_store->battery() : 100;
        state.wired = m_store->isOnCable() ? 1 : 0;
        state.charge = m_store->chargeFlag() != 0 ? 1 : 0;
        state.online = m_store->mouseStatus();
    }
    co_return state;
}

} // namespace zt
