// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/home_page.h"

#include "device/device_link.h"
#include "device/device_monitor.h"
#include "i18n/language_service.h"
#include "state/state_store.h"
#include "ui/device_card.h"
#include "ui/device_chooser.h"
#include "ui/enter_key.h"
#include "ui/flow_layout.h"
#include "ui/focus_order.h"
#include "ui/focus_ring.h"
#include "ui/page_document.h"
#include "ui/primary_button.h"
#include "ui/router.h"
#include "ui/theme.h"

#include <QActionGroup>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLoggingCategory>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

Q_DECLARE_LOGGING_CATEGORY(lcPages)

namespace zt {

namespace {

constexpr int HEADER_HEIGHT = 60;
constexpr int LANGUAGE_WIDTH = 120;
constexpr int CARD_SPACING = 32; // 16 px around every card
constexpr int ICON_SIZE = 18;

QPixmap spinnerFrame(int angle, qreal dpr)
{
    QPixmap pixmap(QSize(ICON_SIZE, ICON_SIZE) * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(255, 255, 255, 70), 2));
    const QRectF ring(2, 2, ICON_SIZE - 4, ICON_SIZE - 4);
    painter.drawEllipse(ring);
    painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
    painter.drawArc(ring, -angle * 16, 100 * 16);
    return pixmap;
}

} // namespace

HomePage::HomePage(PageDocument *document, QWidget *parent, std::chrono::milliseconds refreshDelay)
    : QWidget(parent), m_document(document)
{
    setObjectName(QStringLiteral("homePage"));
    // Small enough to decode now: the first frame shows the cards with their picture.
    m_productPicture = Theme::picture(document->assets(), cardPicturePath(devicePixelRatioF()));

    m_refreshTimer = new QTimer(this);
    m_refreshTimer->setObjectName(QStringLiteral("refreshTimer"));
    m_refreshTimer->setSingleShot(true);
    m_refreshTimer->setInterval(refreshDelay);
    connect(m_refreshTimer, &QTimer::timeout, this, &HomePage::increaseRefreshCounter);
    m_spinnerTimer = new QTimer(this);
    m_spinnerTimer->setInterval(60);
    connect(m_spinnerTimer, &QTimer::timeout, this, [this] {
        m_spinnerAngle = (m_spinnerAngle + 30) % 360;
        updateSpinner();
    });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(makeHeader());
    layout->addWidget(makeBody(), 1);

    // The monitor passes on only the mouse's devices, as it does for the device page.
    DeviceMonitor *monitor = document->link()->monitor();
    connect(monitor, &DeviceMonitor::deviceConnected, this, &HomePage::requestRefresh);
    connect(monitor, &DeviceMonitor::deviceRemoved, this, &HomePage::requestRefresh);
    monitor->startMonitoring(this);
    // The store (and the key vocabularies it reads) is not in the first frame: made after it.
    connect(this, &HomePage::firstPainted, this, &HomePage::store);
    connect(document->language(), &LanguageService::languageChanged, this, &HomePage::retranslate);

    retranslate();
    loadList(); // not awaited: the cards follow when the listing is done
    requestRefresh();
}

StateStore *HomePage::store()
{
    if (!m_store && m_document) {
        m_store = m_document->makeStore();
        connect(m_store.get(), &StateStore::deviceStatusChanged, this, &HomePage::requestRefresh);
        connect(m_store.get(), &StateStore::mouseStatusChanged, this, &HomePage::requestRefresh);
    }
    return m_store.get();
}

QString HomePage::cardPicturePath(qreal devicePixelRatio)
{
    for (const CardPicture &picture : CARD_PICTURES)
        if (picture.devicePixelRatio >= devicePixelRatio)
            return QLatin1String(picture.path);
    return QLatin1String(std::end(CARD_PICTURES)[-1].path);
}

HomePage::~HomePage()
{
    if (m_document)
        m_document->link()->monitor()->stopMonitoring(this);
}

QWidget *HomePage::makeHeader()
{
    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("homeHeader"));
    header->setFixedHeight(HEADER_HEIGHT);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(24, 10, 24, 10);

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
    row->addWidget(logo, 0, Qt::AlignLeft | Qt::AlignVCenter);
    row->addStretch(1);

    m_languageButton = new QPushButton;
    m_languageButton->setObjectName(QStringLiteral("languageButton"));
    m_languageButton->setFixedSize(LANGUAGE_WIDTH, 36);
    m_languageButton->setCursor(Qt::PointingHandCursor);
    FocusRing::track(m_languageButton);
    auto *inner = new QHBoxLayout(m_languageButton);
    inner->setContentsMargins(14, 0, 10, 0);
    m_languageLabel = new QLabel;
    m_languageLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *chevron = new QLabel;
    chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    chevron->setPixmap(Theme::tintedIcon(m_document->assets(),
                                         QStringLiteral("/svgs/arrow_down.svg"), Theme::TEXT_COLOR,
                                         QSize(16, 16), devicePixelRatioF()));
    inner->addWidget(m_languageLabel, 1);
    inner->addWidget(chevron);
    m_languageMenu = new QMenu(this);
    m_languageMenu->setObjectName(QStringLiteral("languageMenu"));
    m_languageMenu->setFixedWidth(LANGUAGE_WIDTH);
    connect(m_languageButton, &QPushButton::clicked, this, [this] {
        m_languageMenu->popup(
            m_languageButton->mapToGlobal(QPoint(0, m_languageButton->height() + 4)));
    });
    row->addWidget(m_languageButton, 0, Qt::AlignRight | Qt::AlignVCenter);
    return header;
}

QWidget *HomePage::makeBody()
{
    auto *scroll = new QScrollArea;
    m_scroll = scroll;
    scroll->setObjectName(QStringLiteral("homeScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFocusPolicy(Qt::NoFocus); // the cards take the focus, not the area around them
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 32, 24, 24);
    column->setSpacing(0);

    m_addButton = new PrimaryButton;
    m_addButton->setObjectName(QStringLiteral("addDeviceButton"));
    m_addButton->setMinimumSize(200, 44);
    m_addButton->setIconSize(QSize(ICON_SIZE, ICON_SIZE));
    FocusRing::track(m_addButton);
    connect(m_addButton, &QPushButton::clicked, this, [this] {
        chooseDevice(); // not awaited: the busy state shows while it runs
    });
    column->addWidget(m_addButton, 0, Qt::AlignHCenter);
    column->addSpacing(12);

    m_countLabel = new QLabel;
    m_countLabel->setObjectName(QStringLiteral("countLabel"));
    m_countLabel->setAlignment(Qt::AlignCenter);
    column->addWidget(m_countLabel, 0, Qt::AlignHCenter);
    column->addSpacing(24 - CARD_SPACING / 2);

    m_cardArea = new QWidget;
    m_cardArea->setObjectName(QStringLiteral("cardArea"));
    m_cardArea->setMinimumHeight(500);
    m_cardLayout = new FlowLayout(m_cardArea, CARD_SPACING);
    m_cardLayout->setContentsMargins(CARD_SPACING / 2, CARD_SPACING / 2, CARD_SPACING / 2,
                                     CARD_SPACING / 2);
    column->addWidget(m_cardArea);
    column->addStretch(1);

    scroll->setWidget(content);
    content->setAutoFillBackground(false);
    return scroll;
}

void HomePage::requestRefresh()
{
    m_refreshTimer->start();
}

void HomePage::increaseRefreshCounter()
{
    m_refreshTimer->stop();
    ++m_refreshCounter;
    loadList(); // not awaited
}

QCoro::Task<> HomePage::loadList()
{
    QPointer<HomePage> self(this);
    QPointer<PageDocument> document = m_document;
    const int generation = ++m_loadGeneration;
    beginBusy();
    QList<DeviceEntry> entries;
    if (document)
        entries = co_await document->link()->discovery()->devices(false, listingFilters());
    if (!self)
        co_return;
    // Only the latest listing decides what is shown; an earlier one may finish after it.
    if (generation == m_loadGeneration)
        setDevices(document ? entries : QList<DeviceEntry>{});
    endBusy();
    emit listLoaded();
}

QCoro::Task<> HomePage::addDevice()
{
    QPointer<HomePage> self(this);
    QPointer<PageDocument> document = m_document;
    if (!document)
        co_return;
    beginBusy();
    const auto granted = co_await document->link()->discovery()->requestDevice(listingFilters());
    if (!self)
        co_return;
    // A chooser closed without a choice is no failure: nothing else happens.
    if (granted)
        increaseRefreshCounter();
    endBusy();
}

QCoro::Task<> HomePage::chooseDevice()
{
    QPointer<HomePage> self(this);
    auto granting = addDevice();
    co_await granting;
    if (!self || !m_document || m_chooser)
        co_return;
    auto *chooser = new DeviceChooser(m_document, this);
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    m_chooser = chooser;
    connect(chooser, &DeviceChooser::deviceChosen, this,
            [this](const QString &name) { emit navigateRequested(Router::detailUrl(name)); });
    chooser->open();
    chooser->search(); // not awaited: the rows follow when it is done
}

void HomePage::setDevices(const QList<DeviceEntry> &devices)
{
    // The same devices again (the usual refresh): the cards stay, and with them a hover.
    const auto sameCard = [](const DeviceEntry &a, const DeviceEntry &b) {
        return a.address == b.address && a.productName == b.productName;
    };
    const bool same = devices.size() == m_devices.size() &&
                      std::equal(devices.cbegin(), devices.cend(), m_devices.cbegin(), sameCard);
    if (same) {
        m_devices = devices;
        retranslate();
        return;
    }
    const FocusedCard focused = focusedCard(); // of the cards still shown
    m_devices = devices;
    while (QLayoutItem *item = m_cardLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const DeviceEntry &entry : m_devices) {
        auto *card = new DeviceCard(entry.productName, m_productPicture, m_cardArea);
        connect(card, &DeviceCard::openRequested, this,
                [this](const QString &name) { emit navigateRequested(Router::detailUrl(name)); });
        connect(card, &DeviceCard::arrowPressed, this,
                [this, card](Qt::Key key) { moveCardFocus(card, key); });
        m_cardLayout->addWidget(card);
    }
    restoreFocus(focused);
    retranslate();
}

void HomePage::keyPressEvent(QKeyEvent *event)
{
    if (!pressFocusedButton(this, event))
        QWidget::keyPressEvent(event);
}

bool HomePage::focusNextPrevChild(bool next)
{
    // Header first, then the add-device block, then the cards as they are shown.
    FocusOrder::apply(this);
    return QWidget::focusNextPrevChild(next);
}

HomePage::FocusedCard HomePage::focusedCard() const
{
    const QList<DeviceCard *> shown = cards();
    for (qsizetype i = 0; i < shown.size(); ++i)
        if (shown[i]->hasFocus())
            return {int(i), m_devices.value(i).address, FocusRing::isShown(shown[i])};
    return {};
}

void HomePage::restoreFocus(const FocusedCard &focused)
{
    const QList<DeviceCard *> shown = cards();
    if (focused.index < 0 || shown.isEmpty())
        return;
    // The same device if it is still there, else the card that took its place.
    qsizetype index =
        std::find_if(m_devices.cbegin(), m_devices.cend(),
                     [&](const DeviceEntry &entry) { return entry.address == focused.address; }) -
        m_devices.cbegin();
    if (index >= shown.size())
        index = std::min<qsizetype>(focused.index, shown.size() - 1);
    // A new child shows only from the event loop; the focus must find it shown, or its reason
    // would be lost.
    shown[index]->show();
    shown[index]->setFocus(focused.ring ? Qt::TabFocusReason : Qt::OtherFocusReason);
}

void HomePage::moveCardFocus(DeviceCard *from, Qt::Key key)
{
    const QList<DeviceCard *> shown = cards();
    const qsizetype index = shown.indexOf(from);
    if (index < 0)
        return;
    DeviceCard *next = nullptr;
    if (key == Qt::Key_Left || key == Qt::Key_Right) {
        const qsizetype to = index + (key == Qt::Key_Right ? 1 : -1);
        next = shown.value(to);
    } else {
        next = cardInNextRow(shown, from, key == Qt::Key_Down);
    }
    if (!next)
        return;
    next->setFocus(Qt::TabFocusReason);
    m_scroll->ensureWidgetVisible(next, 0, CARD_SPACING / 2);
}

DeviceCard *HomePage::cardInNextRow(const QList<DeviceCard *> &shown, const DeviceCard *from,
                                    bool down)
{
    // The nearest row above or below, then the card of that row nearest the one left.
    const int top = from->y();
    const int centre = from->geometry().center().x();
    DeviceCard *best = nullptr;
    for (DeviceCard *card : shown) {
        const int y = card->y();
        if (down ? y <= top : y >= top)
            continue;
        if (best && y != best->y()) {
            if (down ? y > best->y() : y < best->y())
                continue;
        } else if (best && std::abs(card->geometry().center().x() - centre) >=
                               std::abs(best->geometry().center().x() - centre)) {
            continue;
        }
        best = card;
    }
    return best;
}

QList<DeviceCard *> HomePage::cards() const
{
    QList<DeviceCard *> list;
    for (int i = 0; i < m_cardLayout->count(); ++i)
        if (auto *card = qobject_cast<DeviceCard *>(m_cardLayout->itemAt(i)->widget()))
            list.append(card);
    return list;
}

void HomePage::beginBusy()
{
    if (m_busy++ == 0) {
        m_spinnerTimer->start();
        retranslate();
    }
}

void HomePage::endBusy()
{
    if (m_busy > 0 && --m_busy == 0) {
        m_spinnerTimer->stop();
        retranslate();
    }
}

void HomePage::updateSpinner()
{
    if (isBusy())
        m_addButton->setIcon(QIcon(spinnerFrame(m_spinnerAngle, devicePixelRatioF())));
}

void HomePage::retranslate()
{
    if (!m_document)
        return;
    const LanguageService *language = m_document->language();
    if (isBusy()) {
        m_addButton->setText(language->t(QStringLiteral("operationing")));
        m_addButton->setEnabled(false);
        updateSpinner();
        m_countLabel->setText(language->t(QStringLiteral("loading")));
    } else {
        m_addButton->setText(language->t(QStringLiteral("addDevice")));
        m_addButton->setEnabled(true);
        m_addButton->setIcon(QIcon(Theme::tintedIcon(
            m_document->assets(), QStringLiteral("/svgs/new.svg"), Theme::FILL_TEXT_COLOR,
            QSize(ICON_SIZE, ICON_SIZE), devicePixelRatioF())));
        // No mouse: what to do, rather than a count of nothing.
        m_countLabel->setText(
            m_devices.isEmpty() ? language->t(QStringLiteral("homeNoDevice"))
                                : language->t(QStringLiteral("findDevice"),
                                              {{QStringLiteral("count"), int(m_devices.size())}}));
    }
    rebuildLanguageMenu();
}

void HomePage::rebuildLanguageMenu()
{
    const QString current = m_document->language()->language();
    m_languageLabel->setText(current == QLatin1String("en_US") ? QStringLiteral("English")
                                                               : QStringLiteral("Türkçe"));
    // The label is a child: a screen reader reads the button by this name.
    m_languageButton->setAccessibleName(m_languageLabel->text());
    // The entries stay the same objects: one of them may be emitting its signal right now.
    if (m_languageMenu->actions().isEmpty()) {
        auto *group = new QActionGroup(m_languageMenu);
        for (const OfferedLanguage &offered : LanguageService::offeredLanguages()) {
            QAction *action = m_languageMenu->addAction(offered.label);
            action->setCheckable(true);
            action->setData(offered.code);
            group->addAction(action);
            const QString code = offered.code;
            connect(action, &QAction::triggered, this, [this, code] {
                m_languageMenu->hide();
                if (m_document)
                    m_document->language()->setLanguage(code);
            });
        }
    }
    for (QAction *action : m_languageMenu->actions())
        action->setChecked(action->data().toString() == current);
}

void HomePage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The scroll area decides on its scroll bar when its posted layout request comes, which
    // may come after the frame is painted: the first frame showed a scroll bar for the size
    // the page had before. Decided now, the frame shows what the next one does.
    QCoreApplication::sendPostedEvents(m_scroll, QEvent::LayoutRequest);
}

void HomePage::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    if (!m_painted) {
        m_painted = true;
        // The children paint after the page, and the frame is flushed after them: from the
        // event loop, the whole frame has been put on the screen.
        QTimer::singleShot(0, this, [this] {
            qCDebug(lcPages) << "home page's first frame shown";
            emit firstPainted();
        });
    }
}

} // namespace zt
