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
    if (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut)
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    const bool before = widget->property(PROPERTY).toBool();
    const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
    // Leaving for another window or a menu keeps the ring for the focus's return.
    const bool after =
        event->type() == QEvent::FocusIn
            ? showsAfter(reason, before)
            : before && (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason);
    if (after != before) {
        widget->setProperty(PROPERTY, after);
        // Style rules read the property only when the widget is polished again.
        widget->style()->unpolish(widget);
        widget->style()->polish(widget);
    }
    widget->update();
    return false;
}

} // namespace zt
