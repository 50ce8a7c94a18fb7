// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/keyboard_cover.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace zt {

KeyboardCover::KeyboardCover(QWidget *view) : QObject(view), m_view(view)
{
    // Where the user was before the view came, kept from before the view takes the focus.
    QWidget *focused = QApplication::focusWidget();
    if (focused && !view->isAncestorOf(focused) && focused != view)
        m_focus = focused;
    view->installEventFilter(this);
    if (view->isVisible())
        cover();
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
    if (watched == m_view && event->type() == QEvent::Show && m_covered.isEmpty())
        cover();
    if (watched == m_view && event->type() == QEvent::Hide)
        uncover();
    return QObject::eventFilter(watched, event);
}

void KeyboardCover::cover()
{
    QWidget *parent = m_view->parentWidget();
    if (!parent)
        return;
    // The focus goes into the view first: a disabled widget that holds it would hand it on
    // along the chain, to whatever comes next.
    const QWidget *focused = QApplication::focusWidget();
    if (!focused || !m_view->isAncestorOf(focused))
        m_view->setFocus(Qt::OtherFocusReason);
    for (QObject *child : parent->children()) {
        auto *sibling = qobject_cast<QWidget *>(child);
        if (!sibling || sibling == m_view || sibling->isWindow() || !sibling->isEnabledTo(parent))
            continue;
        sibling->setEnabled(false);
        m_covered.append(sibling);
    }
}

void KeyboardCover::uncover()
{
    const QList<QPointer<QWidget>> covered = std::exchange(m_covered, {});
    for (const QPointer<QWidget> &widget : covered)
        if (widget)
            widget->setEnabled(true);
    if (!covered.isEmpty() && m_focus && m_focus->isVisible() && m_focus->isEnabled())
        m_focus->setFocus(Qt::OtherFocusReason);
}

} // namespace zt
