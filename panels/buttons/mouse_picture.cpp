// SPDX-License-Identifier: GPL-3.0-or-later
#include "panels/buttons/mouse_picture.h"

#include "buttons/button_table.h"
#include "i18n/language_service.h"
#include "panels/buttons/hot_spot_label.h"
#include "state/state_store.h"
#include "ui/theme.h"

#include <QEvent>
#include <QFrame>
#include <QJsonArray>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace zt {

namespace {

// Room around the picture box for the labels, which stand outside the picture on both sides
// and above it (the right button's label starts 28 px above the box).
constexpr int SIDE_MARGIN = 230;
// Keeps the labels that start above the box inside the widget: one with keyTop -28 is placed at y
// = 40 - 28 = 12, while anything above -40 would be cut off at the widget's edge.
constexpr int TOP_MARGIN = 40;
constexpr int BOTTOM_MARGIN = 8;

// In box coordinates, like the layout's numbers. paintEvent() shifts the painter by boxOrigin()
// first, so the picture's left edge lands at x = 234 of the widget.
constexpr QRectF PICTURE_RECT{4, 6, 250, 464};
constexpr int LABEL_HEIGHT = 40;
constexpr int LABEL_PADDING = 16;
constexpr int LABEL_BORDER = 1;
constexpr qreal DOT_SIZE = 12;
constexpr int POPUP_WIDTH = 120;
constexpr int POPUP_GAP = 4;
// The time the pointer has to cross the gap between a label and the pop-up before the pop-up
// closes.
constexpr int POPUP_CLOSE_DELAY_MS = 150;

/// Layout entries of these slots (DPI cycle, wheel up, wheel down) are not drawn: those
/// buttons cannot be changed in this panel.
bool isDrawn(const QJsonObject &entry)
{
    // Built once, on the first call. An entry without a keyName yields an empty text, which is not
    // in this list, so it is drawn.
    static const QStringList hidden{QStringLiteral("dpiButton"), QStringLiteral("scrollUpButton"),
                                    QStringLiteral("scrollDownButton")};
    return !hidden.contains(entry.value(QLatin1String("keyName")).toString());
}

// A missing or non-numeric field yields 0, so a layout entry may leave out, for example,
// line2Rotate and gets an unturned line.
qreal number(const QJsonObject &entry, const char *name)
{
    return entry.value(QLatin1String(name)).toDouble();
}

} // namespace

// The store and the language service are kept as bare pointers and read again on every refresh, so
// both must outlive this widget. The child widgets and the timer are created before rebuild()
// runs, because the refresh at its end already uses the pop-up and its button.
MousePicture::MousePicture(StateStore *store, LanguageService *language, const AssetStore &assets,
                           QWidget *parent)
    : QWidget(parent), m_store(store), m_language(language),
      m_picture(Theme::picture(assets, QStringLiteral("/products/mouse_q27.png"))),
      m_lineColor(Theme::SEPARATOR_COLOR), m_selectedColor(Theme::ACCENT_COLOR)
{
    setObjectName(QStringLiteral("mousePicture"));
    setAccessibleName(store->deviceName());
    connect(store, &StateStore::deviceNameChanged, this, &QWidget::setAccessibleName);
    setFixedSize(sizeHint());

    m_popup = new QFrame(this);
    m_popup->setObjectName(QStringLiteral("restorePopup"));
    // At least the described width, wider where the language's text needs it.
    m_popup->setMinimumWidth(POPUP_WIDTH);
    auto *popupLayout = new QVBoxLayout(m_popup);
    popupLayout->setContentsMargins(4, 4, 4, 4);
    m_restore = new QPushButton(m_popup);
    m_restore->setObjectName(QStringLiteral("restoreDefaultButton"));
    m_restore->setCursor(Qt::PointingHandCursor);
    popupLayout->addWidget(m_restore);
    m_popup->hide();
    // The pop-up is a plain QFrame without a signal for the pointer leaving it; eventFilter()
    // picks that up instead.
    m_popup->installEventFilter(this);
    connect(m_restore, &QPushButton::clicked, this, [this] {
        // The slot is copied and the pop-up state cleared before the signal goes out. A receiver
        // that changes the store at once, and so triggers refresh(), then finds no pop-up open.
        const int slot = m_popupSlot;
        m_popup->hide();
        m_popupSlot = -1;
        emit restoreRequested(slot);
    });

    m_popupCloser = new QTimer(this);
    m_popupCloser->setSingleShot(true);
    m_popupCloser->setInterval(POPUP_CLOSE_DELAY_MS);
    connect(m_popupCloser, &QTimer::timeout, this, &MousePicture::closePopupUnlessHovered);

    // Only a new layout creates labels anew. Changed keys, selection or language just refresh the
    // existing ones, which keeps their focus and tab order.
    connect(store, &StateStore::mouseLayoutChanged, this, &MousePicture::rebuild);
    connect(store, &StateStore::mouseKeysChanged, this, &MousePicture::refresh);
    connect(store, &StateStore::selKeyIndexChanged, this, &MousePicture::refresh);
    connect(language, &LanguageService::languageChanged, this, &MousePicture::refresh);
    rebuild();
}

// With the 252 by 476 box this gives 252 + 2 * 230 = 712 by 476 + 40 + 8 = 524 pixels, which the
// constructor makes the fixed size.
QSize MousePicture::sizeHint() const
{
    return {BOX_SIZE.width() + 2 * SIDE_MARGIN, BOX_SIZE.height() + TOP_MARGIN + BOTTOM_MARGIN};
}

void MousePicture::setLineColor(const QColor &color)
{
    m_lineColor = color;
    update();
}

void MousePicture::setSelectedColor(const QColor &color)
{
    m_selectedColor = color;
    update();
}

QPoint MousePicture::boxOrigin() const
{
    return {SIDE_MARGIN, TOP_MARGIN};
}

void MousePicture::rebuild()
{
    // The old labels are deleted at once, so a pointer obtained from hotSpot() must not be kept
    // across a layout change.
    qDeleteAll(m_labels);
    m_labels.clear();
    m_geometry.clear();
    const QJsonArray layout = m_store->mouseLayout();
    // Entry i belongs to slot i, whatever its keyName says.
    for (int slot = 0; slot < layout.size() && slot < ButtonSlots::Count; ++slot) {
        const QJsonObject entry = layout.at(slot).toObject();
        // A skipped slot gets into neither map. Both maps therefore hold the same slots, which
        // placeLabel() and labelsTopDown() rely on when they look up a label's geometry.
        if (!isDrawn(entry))
            continue;
        auto *label = new HotSpotLabel(slot, this);
        m_labels.insert(slot, label);
        m_geometry.insert(slot, entry);
        // The clicked signal does not say which slot it belongs to, so the lambda captures the
        // number by value.
        connect(label, &QPushButton::clicked, this, [this, slot] { emit slotClicked(slot); });
        connect(label, &HotSpotLabel::dropped, this, &MousePicture::slotDropped);
        // A slot that already holds its factory action has nothing to restore, so its request ends
        // here.
        connect(label, &HotSpotLabel::restoreRequested, this, [this](int s) {
            if (isChanged(s))
                emit restoreRequested(s);
        });
        connect(label, &HotSpotLabel::stepRequested, this, &MousePicture::step);
        // Leaving a label only starts the closing timer, so that the pointer can travel to the
        // pop-up. Entering another label stops the timer again through offerRestore().
        connect(label, &HotSpotLabel::hoverChanged, this, [this](int s, bool inside) {
            if (inside)
                offerRestore(s);
            else
                m_popupCloser->start();
        });
        // A child created after its parent became visible stays hidden until it is shown, and the
        // layout can change at any time.
        label->show();
    }
    // Tab walks the labels from the top of the picture down, as the arrow keys do.
    const QList<HotSpotLabel *> order = labelsTopDown();
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
    refresh();
}

void MousePicture::refresh()
{
    const ButtonTable &keys = m_store->mouseKeys();
    for (HotSpotLabel *label : std::as_const(m_labels)) {
        const int slot = label->slot();
        QString text;
        // The layout can have more entries than the button table has records; such a label stays
        // empty.
        if (slot < keys.size()) {
            const ButtonActionRecord &record = keys.at(slot);
            // A literal label is shown as written; otherwise keyName is a message key, looked up
            // anew on each refresh so that a language change takes effect.
            text = record.labelIsLiteral() ? record.keyName : m_language->t(record.keyName);
        }
        label->setText(text);
        label->setAccessibleName(text);
        label->setSelected(slot == m_store->selKeyIndex());
        placeLabel(label);
    }
    m_restore->setText(m_language->t(QStringLiteral("restoreDefault")));
    m_restore->setAccessibleName(m_restore->text());
    if (m_popupSlot >= 0 && !isChanged(m_popupSlot))
        m_popup->hide();
    update();
}

void MousePicture::placeLabel(HotSpotLabel *label)
{
    const QJsonObject &entry = m_geometry[label->slot()];
    // The text never wraps: the label is as wide as its text plus the padding on each side.
    label->ensurePolished();
    // Measured after polishing, because a style sheet's font applies only then. A text 60 px wide
    // gives 60 + 2 * (16 + 1) = 94.
    const int width =
        label->fontMetrics().horizontalAdvance(label->text()) + 2 * (LABEL_PADDING + LABEL_BORDER);
    label->setFixedSize(width, LABEL_HEIGHT);
    // An entry is anchored by keyLeft or else by keyRight, the distance from the box's right edge.
    // With keyRight 260 and width 94, x is 252 - 260 - 94 = -102: the right edge stays at -8 and a
    // longer text grows to the left.
    const qreal x = entry.contains(QLatin1String("keyLeft"))
                        ? number(entry, "keyLeft")
                        : BOX_SIZE.width() - number(entry, "keyRight") - width;
    label->move(boxOrigin() + QPoint(qRound(x), qRound(number(entry, "keyTop"))));
}

// A slot outside the button table, including the -1 for no pop-up, counts as unchanged.
bool MousePicture::isChanged(int slot) const
{
    const ButtonTable &keys = m_store->mouseKeys();
    return slot >= 0 && slot < keys.size() &&
           !ButtonSlots::isFactoryAction(slot, keys.at(slot).action());
}

void MousePicture::offerRestore(int slot)
{
    // A timer started by leaving another label or the pop-up would otherwise close what is opened
    // here.
    m_popupCloser->stop();
    HotSpotLabel *label = hotSpot(slot);
    if (!label || !isChanged(slot)) {
        m_popup->hide();
        m_popupSlot = -1;
        return;
    }
    m_popupSlot = slot;
    // The size must be settled before the move, which uses the width to centre the pop-up under
    // the label.
    m_popup->adjustSize();
    const QRect at = label->geometry();
    m_popup->move(at.center().x() - m_popup->width() / 2, at.bottom() + POPUP_GAP);
    m_popup->show();
    m_popup->raise();
}

void MousePicture::closePopupUnlessHovered()
{
    // Runs when the delay is over and looks where the pointer is by then: on the pop-up or its own
    // label, the pop-up stays open. With no slot, hotSpot(-1) is null.
    if (m_popup->underMouse() || (hotSpot(m_popupSlot) && hotSpot(m_popupSlot)->underMouse()))
        return;
    m_popup->hide();
    m_popupSlot = -1;
}

QList<HotSpotLabel *> MousePicture::labelsTopDown() const
{
    QList<HotSpotLabel *> order = m_labels.values();
    // The sort is stable, so labels at the same height keep their slot order from the map.
    std::stable_sort(order.begin(), order.end(), [this](HotSpotLabel *a, HotSpotLabel *b) {
        return number(m_geometry[a->slot()], "keyTop") < number(m_geometry[b->slot()], "keyTop");
    });
    return order;
}

void MousePicture::step(int slot, int direction)
{
    const QList<HotSpotLabel *> order = labelsTopDown();
    const qsizetype at = order.indexOf(hotSpot(slot));
    if (at < 0 || order.isEmpty())
        return;
    // Adding the size before the remainder keeps the result from going negative: with 5 labels,
    // going -1 from the first gives (0 - 1 + 5) % 5 = 4, the last.
    const qsizetype next = (at + direction + order.size()) % order.size();
    order.at(next)->setFocus(Qt::TabFocusReason);
}

bool MousePicture::eventFilter(QObject *watched, QEvent *event)
{
    // Only watches; the event is passed on, and the timer's handler decides about closing.
    if (watched == m_popup && event->type() == QEvent::Leave)
        m_popupCloser->start();
    return QWidget::eventFilter(watched, event);
}

void MousePicture::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // From here on all coordinates are those of the box, the same as in the layout entries.
    painter.translate(boxOrigin());
    painter.drawPixmap(PICTURE_RECT, m_picture, m_picture.rect());
    for (auto it = m_geometry.cbegin(); it != m_geometry.cend(); ++it) {
        const QJsonObject &entry = it.value();
        const QColor color = it.key() == m_store->selKeyIndex() ? m_selectedColor : m_lineColor;
        painter.fillRect(QRectF(number(entry, "line1Left"), number(entry, "line1Top"),
                                number(entry, "line1Width"), 1),
                         color);
        // The second line turns about its own centre.
        const QRectF line2(number(entry, "line2Left"), number(entry, "line2Top"),
                           number(entry, "line2Width"), 1);
        painter.save();
        // Moves the origin to the line's centre, turns, then draws the line around that origin. A
        // line at left 100, top 50, width 40 has its centre at (120, 50.5) and is filled from -20
        // to 20. The save and restore around it keep the turn away from the dot and the next slot.
        painter.translate(line2.center());
        painter.rotate(number(entry, "line2Rotate"));
        painter.fillRect(line2.translated(-line2.center()), color);
        painter.restore();
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(
            QRectF(number(entry, "keyDotLeft"), number(entry, "keyDotTop"), DOT_SIZE, DOT_SIZE));
    }
}

} // namespace zt
