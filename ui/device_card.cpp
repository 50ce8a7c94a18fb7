// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/device_card.h"

#include "ui/focus_ring.h"

#include <QEnterEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace zt {

namespace {

// Draws a device card and turns pointer and keyboard input into its signals. Both constructors end
// in the one taking a size, which fixes the card's geometry before a picture is needed. Entering
// or leaving starts an animation that writes m_rise; bodyRect() derives the body from it, and both
// placeContent() and paintEvent() use that rectangle, so labels and frame move together. Mouse,
// Space and Enter all arrive at the clicked signal, where a card without a name is stopped.
constexpr qreal RADIUS = 14;
const QColor GLOW_COLOR(0x82, 0xD4, 0xFF);

} // namespace

// Delegates first, because setPicture() scales to m_pictureHeight and writes to a label, both set
// up by the other constructor.
DeviceCard::DeviceCard(const QString &productName, const QPixmap &picture, QWidget *parent)
    : DeviceCard(productName, picture.deviceIndependentSize(), parent)
{
    setPicture(picture);
}

DeviceCard::DeviceCard(const QString &productName, const QSizeF &pictureSize, QWidget *parent)
    : QAbstractButton(parent), m_productName(productName)
{
    setObjectName(QStringLiteral("deviceCard"));
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
    FocusRing::track(this);
    setText(title());
    setAccessibleName(title());
    if (isOpenable())
        setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (isOpenable())
            emit openRequested(m_productName);
    });

    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("deviceCardName"));
    m_name->setAlignment(Qt::AlignCenter);
    // A long product name ("ZT460RX Gaming Mouse") takes a smaller size before it is cut. The
    // theme sets the size, so the smaller one is set the same way.
    constexpr int room = WIDTH - 2 * PADDING;
    // Applies the style sheet now; otherwise font() could still give the size from before the
    // theme.
    m_name->ensurePolished();
    QFont nameFont = m_name->font();
    const int themeSize = nameFont.pixelSize();
    // The room is 240 - 2 * 24 = 192 pixels. The size drops one pixel at a time until the title
    // fits or 15 is reached; a theme size of 15 or less is left alone.
    while (nameFont.pixelSize() > 15 && QFontMetrics(nameFont).horizontalAdvance(title()) > room)
        nameFont.setPixelSize(nameFont.pixelSize() - 1);
    if (nameFont.pixelSize() != themeSize)
        m_name->setStyleSheet(QStringLiteral("font-size: %1px;").arg(nameFont.pixelSize()));
    // Measured with the reduced font, so the title is cut only if it is still too wide at the
    // smallest size. The tooltip then carries the full text.
    m_name->setText(QFontMetrics(nameFont).elidedText(title(), Qt::ElideRight, room));
    if (m_name->text() != title())
        m_name->setToolTip(title());

    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("deviceCardPicture"));
    m_picture->setAlignment(Qt::AlignCenter);
    // The height follows the picture's proportions: 320 x 240 gives 160 * 240 / 320 = 120. The
    // empty case also avoids a division by zero. It must be set before sizeHint() is used below.
    m_pictureHeight = pictureSize.isEmpty()
                          ? PICTURE_WIDTH
                          : qRound(PICTURE_WIDTH * pictureSize.height() / pictureSize.width());

    m_riseAnimation.setDuration(200);
    m_riseAnimation.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_riseAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_rise = v.toReal();
        placeContent();
        update();
    });
    setFixedSize(sizeHint());
    // Qt holds back resize events while a widget is hidden, so the labels are placed here without
    // waiting for one.
    placeContent();
}

void DeviceCard::setPicture(const QPixmap &picture)
{
    if (picture.isNull()) {
        m_picture->clear();
        return;
    }
    const qreal dpr = devicePixelRatioF();
    // Scaled in physical pixels, then marked with the ratio: at a ratio of 2, a 160 x 120 area
    // gets 320 x 240 pixels and still takes up 160 x 120.
    QPixmap scaled = picture.scaled(QSize(PICTURE_WIDTH, m_pictureHeight) * dpr,
                                    Qt::KeepAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(dpr);
    m_picture->setPixmap(scaled);
}

bool DeviceCard::hasPicture() const
{
    return !m_picture->pixmap().isNull();
}

QString DeviceCard::title() const
{
    return m_productName.isEmpty() ? UNKNOWN_NAME : m_productName;
}

QSize DeviceCard::sizeHint() const
{
    // Room above the body for the rise, so that rising never leaves the card's own area.
    return {WIDTH, RISE + 2 * PADDING + NAME_HEIGHT + GAP + m_pictureHeight};
}

QRectF DeviceCard::bodyRect() const
{
    // At rest the body starts at 5, fully risen at 0. Its height stays the same, so the card
    // shifts without stretching.
    return QRectF(0, RISE - m_rise, width(), height() - RISE);
}

void DeviceCard::placeContent()
{
    const QRectF body = bodyRect();
    // Label geometry is in whole pixels, so the content moves in steps while the painted body
    // moves by fractions.
    const int top = qRound(body.top()) + PADDING;
    m_name->setGeometry(PADDING, top, WIDTH - 2 * PADDING, NAME_HEIGHT);
    m_picture->setGeometry(PADDING, top + NAME_HEIGHT + GAP, WIDTH - 2 * PADDING, m_pictureHeight);
}

void DeviceCard::resizeEvent(QResizeEvent *event)
{
    QAbstractButton::resizeEvent(event);
    placeContent();
}

void DeviceCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF body = bodyRect().adjusted(1, 1, -1, -1);

    // A small shadow under the body, deeper while risen.
    const qreal depth = 2 + m_rise;
    // The widest layer comes first, and the overlapping layers add up to the darkest tone next to
    // the body. The lowest layer is shifted by 2 pixels at rest and by 7 when fully risen.
    for (int i = 3; i >= 1; --i) {
        QPainterPath shadow;
        shadow.addRoundedRect(body.translated(0, depth * i / 3.0).adjusted(-i, -i + 2, i, i),
                              RADIUS + i, RADIUS + i);
        painter.fillPath(shadow, QColor(0, 0, 0, 22));
    }

    QPainterPath path;
    path.addRoundedRect(body, RADIUS, RADIUS);
    painter.fillPath(path, QColor(255, 255, 255, 41)); // 16 % white
    if (m_hovered) {
        painter.fillPath(path, QColor(0, 0, 0, 46));
        // The inner glow: rings of the glow colour fading towards the centre.
        painter.setClipPath(path);
        // Eight rings go from alpha 110 at inset 0.75 to alpha 19 at inset 11.25. The corner
        // radius shrinks with the inset, from 13.25 to 2.75, to keep the curves parallel.
        for (int i = 0; i < 8; ++i) {
            QColor ring = GLOW_COLOR;
            ring.setAlpha(110 - i * 13);
            painter.setPen(QPen(ring, 1.5));
            const qreal inset = 0.75 + i * 1.5;
            painter.drawRoundedRect(body.adjusted(inset, inset, -inset, -inset),
                                    std::max<qreal>(2, RADIUS - inset),
                                    std::max<qreal>(2, RADIUS - inset));
        }
    }
    if (FocusRing::isShown(this))
        FocusRing::paint(painter, body, RADIUS);
}

void DeviceCard::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    animateRise(RISE);
    QAbstractButton::enterEvent(event);
}

void DeviceCard::leaveEvent(QEvent *event)
{
    m_hovered = false;
    animateRise(0);
    QAbstractButton::leaveEvent(event);
}

void DeviceCard::animateRise(qreal target)
{
    m_riseAnimation.stop();
    // Starting from the current rise lets a card left halfway up sink from there instead of
    // jumping to an end.
    m_riseAnimation.setStartValue(m_rise);
    m_riseAnimation.setEndValue(target);
    m_riseAnimation.start();
    update();
}

void DeviceCard::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The keypad's Enter arrives with KeypadModifier, so that one is accepted too; other
        // modifiers go on to the base class.
        if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
            click();
            return;
        }
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Taken here, so that the focus never leaves the cards for the next control.
        if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
            emit arrowPressed(Qt::Key(event->key()));
            return;
        }
        break;
    default:
        break;
    }
    QAbstractButton::keyPressEvent(event); // Space clicks when released
}

} // namespace zt
