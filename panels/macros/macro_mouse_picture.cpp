// SPDX-License-Identifier: GPL-3.0-or-later
#include "panels/macros/macro_mouse_picture.h"

#include "ui/theme.h"

#include <QPainter>
#include <QPainterPath>

namespace zt {

namespace {

// The back and forward buttons stick out of the left side, so those pictures are wider.
constexpr int SIDE = 4;

// sizeHint() and paintEvent() both ask this, so the wider widget and the shifted body stay in
// step.
bool isSideButton(int button)
{
    return button == 3 || button == 4;
}

} // namespace

MacroMousePicture::MacroMousePicture(int button, QWidget *parent)
    : QWidget(parent), m_button(button)
{
    setObjectName(QStringLiteral("macroMousePicture"));
    setContextMenuPolicy(Qt::PreventContextMenu);
    setFixedSize(sizeHint());
}

void MacroMousePicture::setButton(int button)
{
    m_button = button;
    // Going between a side button and another one changes the width (44 or 40), so the size is
    // fixed anew; update() repaints when it stays the same.
    setFixedSize(sizeHint());
    update();
}

void MacroMousePicture::setCapturing(bool capturing)
{
    m_capturing = capturing;
    update();
}

QSize MacroMousePicture::sizeHint() const
{
    return {isSideButton(m_button) ? 44 : 40, 54};
}

void MacroMousePicture::paintEvent(QPaintEvent * /*event*/)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(m_capturing ? 1.0 : 0.7);
    const qreal left = isSideButton(m_button) ? SIDE : 0;
    // Without a side button the body spans x 1 to 39 and midX is 20; with one it spans 5 to 43 and
    // midX is 24.
    const QRectF body(left + 1, 1, 38, 52);
    const qreal midX = body.center().x();
    const qreal splitY = body.top() + 20;

    QPainterPath outline;
    outline.addRoundedRect(body, 18, 18);
    QPainterPath fill;
    const QRectF top(body.left(), body.top(), body.width(), splitY - body.top());
    // Cutting the half rectangle with the outline rounds its outer corner. For -1 no branch
    // applies and the fill stays empty, so only the outline shows.
    if (m_button == 0)
        fill = outline.intersected([&] {
            QPainterPath r;
            r.addRect(QRectF(top.left(), top.top(), top.width() / 2, top.height()));
            return r;
        }());
    else if (m_button == 2)
        fill = outline.intersected([&] {
            QPainterPath r;
            r.addRect(QRectF(midX, top.top(), top.width() / 2, top.height()));
            return r;
        }());
    else if (m_button == 1)
        fill.addRoundedRect(QRectF(midX - 3, body.top() + 6, 6, 11), 3, 3);
    else if (isSideButton(m_button))
        fill.addRoundedRect(QRectF(0, m_button == 4 ? 22 : 32, SIDE + 4, 8), 2, 2);

    // The fill goes first so that the outline is drawn over its edge; a side button's fill reaches
    // 3 px into the body (x 5 to 8).
    p.setPen(Qt::NoPen);
    p.setBrush(Theme::ACCENT_COLOR);
    p.drawPath(fill);
    p.setPen(QPen(Theme::TEXT_COLOR, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(outline);
    p.drawLine(QPointF(body.left() + 2, splitY), QPointF(body.right() - 2, splitY));
    p.drawLine(QPointF(midX, body.top()), QPointF(midX, splitY));
}

} // namespace zt
