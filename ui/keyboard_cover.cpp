#include "ui/keyboard_cover.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace zt {

KeyboardCover::KeyboardCover(QWidget *view) : QObject(view), m_view(view)
{
    QWidget *parent = view->parentWidget();
    if (!parent)
        return;
    QWidget *focused = QApplication::focusWidget();
    // The focus goes into the view first: a disabled widget that holds it would hand it on
    // along the chain, to whatever comes next.
    if (!focused || !view->isAncestorOf(focused))
        view->setFocus(Qt::OtherFocusReason);
    for (QObject *child : parent->children()) {
        auto *sibling = qobject_cast<QWidget *>(child);
        if (!sibling || sibling == view || sibling->isWindow() || !sibling->isEnabledTo(parent))
            continue;
        if (focused && (sibling == focused || sibling->isAncestorOf(focused)))
            m_focus = focused;
        sibling->setEnabled(false);
        m_covered.append(sibling);
    }
    view->installEventFilter(this);
}

KeyboardCover::~KeyboardCover()
{
    uncover();
}

bool KeyboardCover::covers(const QWidget *widget) const
{
    for (const QPointer<QWidget> &covered : m_covered)
        if (covered && (covered == widget || covered->isAncestorOf(widget)))
            return true;
    return false;
}

bool KeyboardCover::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view && event->type() == QEvent::Hide)
        uncover();
    return QObject::eventFilter(watched, event);
}

void KeyboardCover::uncover()
{
    const QList<QPointer<QWidget>> covered = std::exchange(m_covered, {});
    for (const QPointer<QWidget> &widget : covered)
        if (widget)
            widget->setEnabled(true);
    if (m_focus && m_focus->isVisible() && m_focus->isEnabled())
        m_focus->setFocus(Qt::OtherFocusReason);
    m_focus = nullptr;
}

} // namespace zt
