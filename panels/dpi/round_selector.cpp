// SPDX-License-Identifier: GPL-3.0-or-later
#include "panels/dpi/round_selector.h"

#include "ui/accessible_choice.h"

#include <QKeyEvent>
#include <QPainter>

namespace zt {

// Draws a checkable button as a ring, filled with a dot while checked, and an optional text to its
// right. sizeHint and paintEvent share the same diameter, gap and 2 pixel margin, so a change to
// one must be matched in the other. Checking and grouping are left to QAbstractButton.
RoundSelector::RoundSelector(QWidget *parent) : QAbstractButton(parent)
{
    exposeChoiceAs<RoundSelector, QAccessible::RadioButton>();
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

void RoundSelector::setColor(const QColor &color)
{
    m_color = color;
    update();
}

QSize RoundSelector::sizeHint() const
{
    const QFontMetrics metrics(font());
    const int textWidth = text().isEmpty() ? 0 : GAP + metrics.horizontalAdvance(text());
    // The 4 pixels are a margin of 2 on each side; the dotted focus ring, 1.5 outside the circle
    // with a 1 pixel pen, just fits into it.
    return {DIAMETER + textWidth + 4, std::max(DIAMETER, metrics.height()) + 4};
}

void RoundSelector::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF ring(2.0, (height() - DIAMETER) / 2.0, DIAMETER, DIAMETER);
    painter.setPen(QPen(m_color, 2.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(ring.adjusted(1, 1, -1, -1));
    if (isChecked()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_color);
        painter.drawEllipse(ring.adjusted(5, 5, -5, -5));
    }
    if (hasFocus()) {
        painter.setPen(QPen(m_color, 1.0, Qt::DotLine));
        // A checked button has left the solid brush set, which would fill the focus ring and cover
        // the ring and dot.
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(ring.adjusted(-1.5, -1.5, 1.5, 1.5));
    }
    if (!text().isEmpty()) {
        // The label in the theme's text colour: the ring and the dot carry the group's colour.
        painter.setPen(palette().color(foregroundRole()));
        painter.setFont(font());
        const QRectF label(ring.right() + GAP, 0, width() - ring.right() - GAP, height());
        painter.drawText(label, Qt::AlignVCenter | Qt::AlignLeft, text());
    }
}

void RoundSelector::keyPressEvent(QKeyEvent *event)
{
    // Enter chooses like Space; the arrows are the panel's (to the neighbouring group).
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // click() emits the same signals as a mouse click and does nothing on a disabled button.
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

} // namespace zt
