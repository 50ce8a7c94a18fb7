// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/focus_ring.h"

#include "ui/theme.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QWidget>

namespace zt {

namespace {

constexpr qreal OVERLAY_RADIUS = 8;
/// How far the ring stands off the control: clear of its own border, which may be accented.
constexpr int OVERLAY_GAP = 2;
const QString OVERLAY_NAME = QStringLiteral("ztFocusRing");

/// The ring laid around a control that draws none: a sibling on top of it, a little larger,
/// that lets every click and key through, and follows the control while it has the focus.
class FocusRingOverlay : public QWidget
{
public:
    explicit FocusRingOverlay(QWidget *parent) : QWidget(parent)
    {
        setObjectName(OVERLAY_NAME);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

    QWidget *target() const { return m_target; }
    void follow(QWidget *target)
    {
        m_target = target;
        const int margin = OVERLAY_GAP + FocusRing::WIDTH;
        // Where the parent has no room around the control, the ring closes over its edge.
        setGeometry(target->geometry().adjusted(-margin, -margin, margin, margin) &
                    parentWidget()->rect());
        raise();
        show();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!m_target)
            return; // the control went while it had the focus
        QPainter painter(this);
        FocusRing::paint(painter, QRectF(rect()), OVERLAY_RADIUS);
    }

private:
    QPointer<QWidget> m_target;
};

/// The ring around `widget`, if one is shown or was shown there.
FocusRingOverlay *overlayOf(const QWidget *widget)
{
    const QWidget *parent = widget ? widget->parentWidget() : nullptr;
    // By name: the overlay has no meta-object of its own, so a search by type finds any child.
    auto *overlay = parent ? static_cast<FocusRingOverlay *>(parent->findChild<QWidget *>(
                                 OVERLAY_NAME, Qt::FindDirectChildrenOnly))
                           : nullptr;
    return overlay && overlay->target() == widget ? overlay : nullptr;
}

} // namespace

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

void FocusRing::showOnEveryControl(QObject *application)
{
    auto *filter = new FocusRing(application);
    filter->m_everyControl = true;
    application->installEventFilter(filter);
}

bool FocusRing::isDrawnOver(const QWidget *widget)
{
    const FocusRingOverlay *overlay = overlayOf(widget);
    return overlay && overlay->isVisible();
}

bool FocusRing::wantsOverlay(const QWidget *widget)
{
    // A text field shows its focus by its caret and accented border; a tracked control and a
    // window draw their own.
    if (widget->isWindow() || widget->findChild<FocusRing *>(QString(), Qt::FindDirectChildrenOnly))
        return false;
    if (qobject_cast<const QAbstractSpinBox *>(widget) ||
        qobject_cast<const QAbstractScrollArea *>(widget))
        return false;
    if (const auto *field = qobject_cast<const QLineEdit *>(widget))
        return field->isReadOnly() || field->metaObject() != &QLineEdit::staticMetaObject;
    return true;
}

void FocusRing::placeOverlay(QWidget *widget, bool shown)
{
    QWidget *parent = widget->parentWidget();
    if (!parent)
        return;
    auto *overlay = static_cast<FocusRingOverlay *>(
        parent->findChild<QWidget *>(OVERLAY_NAME, Qt::FindDirectChildrenOnly));
    if (!shown) {
        if (overlay && overlay->target() == widget)
            overlay->hide();
        if (m_ringed == widget)
            m_ringed = nullptr;
        return;
    }
    if (!overlay)
        overlay = new FocusRingOverlay(parent);
    overlay->follow(widget);
    m_ringed = widget;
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
    // Every event of the application passes here: only the ringed control's are looked at.
    if (m_everyControl && m_ringed && watched == m_ringed) {
        if (event->type() == QEvent::FocusOut || event->type() == QEvent::Hide)
            placeOverlay(m_ringed, false);
        else if (event->type() == QEvent::Resize || event->type() == QEvent::Move)
            if (FocusRingOverlay *overlay = overlayOf(m_ringed))
                overlay->follow(m_ringed);
    }
    if (event->type() != QEvent::FocusIn || !watched->isWidgetType())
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
    if (m_everyControl && wantsOverlay(widget))
        placeOverlay(widget, after);
    return false;
}

} // namespace zt
