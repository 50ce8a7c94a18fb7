// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/focus_ring.h"

#include "ui/theme.h"

#include <QFocusEvent>
#include <QPainter>
#include <QStyle>
#include <QWidget>

namespace zt {

bool FocusRing::showsAfter(Qt::FocusReason reason, bool before)
{
    switch (reason) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
        return true;
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
        return before;
    default:
        return false;
    }
}

void FocusRing::track(QWidget *widget)
{
    if (!widget || widget->findChild<FocusRing *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    widget->installEventFilter(new FocusRing(widget));
}

bool FocusRing::isShown(const QWidget *widget)
{
    return widget && widget->hasFocus() && widget->property(PROPERTY).toBool();
}

void FocusRing::paint(QPainter &painter, const QRectF &rect, qreal radius)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Theme::ACCENT_COLOR, WIDTH));
    const qreal inset = WIDTH / 2.0;
    painter.drawRoundedRect(rect.adjusted(inset, inset, -inset, -inset), radius, radius);
    painter.restore();
}

bool FocusRing::eventFilter(QObject *watched, QEvent *event)
{
    // Only the focus's arrival decides: style rules ask for :focus as well, and drawn rings for
    // hasFocus(), so what the property says after the focus left does not show. A focus that
    // leaves for another window or a menu and comes back keeps the ring it had.
    if (event->type() != QEvent::FocusIn)
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    const bool before = widget->property(PROPERTY).toBool();
    const bool after = showsAfter(static_cast<QFocusEvent *>(event)->reason(), before);
    if (after != before) {
        widget->setProperty(PROPERTY, after);
        // Style rules read the property only when the widget is polished again.
        widget->style()->unpolish(widget);
        widget->style()->polish(widget);
    }
    return false;
}

} // namespace zt
