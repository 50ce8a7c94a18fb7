// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/enter_key.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>

namespace zt {

bool pressFocusedButton(const QWidget *page, const QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The keypad's Enter carries KeypadModifier, which is masked out so that it counts as a plain
    // Enter.
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (!enter || modifiers != Qt::NoModifier || event->isAutoRepeat())
        return false;
    QWidget *focus = QApplication::focusWidget();
    // Check boxes and radio buttons keep Space alone, as everywhere.
    auto *button = qobject_cast<QAbstractButton *>(focus);
    if (!button || !(qobject_cast<QPushButton *>(button) || qobject_cast<QToolButton *>(button)))
        return false;
    // click() does nothing on a disabled button, so without the isEnabled() test the key would be
    // reported as used with nothing pressed.
    if (!page->isAncestorOf(button) || !button->isEnabled())
        return false;
    button->click();
    return true;
}

} // namespace zt
