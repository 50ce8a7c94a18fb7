// SPDX-License-Identifier: GPL-3.0-or-later
#include "panels/buttons/key_entry_button.h"

#include <QApplication>
#include <QDrag>
#include <QMouseEvent>
#include <QStyle>

namespace zt {

// A button that can be clicked or dragged. A left press stores its position, and a move far enough
// from it cancels the click and starts a drag with the payload set beforehand; a shorter move
// stays an ordinary press.
KeyEntryButton::KeyEntryButton(QWidget *parent) : QPushButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setProperty("highlighted", false);
}

void KeyEntryButton::setHighlighted(bool highlighted)
{
    // An unchanged state returns early and spares the restyling, which the style sheet needs to
    // see a new property value.
    if (property("highlighted").toBool() == highlighted)
        return;
    setProperty("highlighted", highlighted);
    style()->unpolish(this);
    style()->polish(this);
    update();
}

void KeyEntryButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressAt = event->position().toPoint();
        m_pressed = true;
    }
    QPushButton::mousePressEvent(event);
}

void KeyEntryButton::mouseMoveEvent(QMouseEvent *event)
{
    // With a start distance of 10, a move by (6, 4) starts the drag and one by (6, 3) does not.
    const bool dragging = m_pressed && (event->buttons() & Qt::LeftButton) &&
                          (event->position().toPoint() - m_pressAt).manhattanLength() >=
                              QApplication::startDragDistance();
    if (!dragging) {
        QPushButton::mouseMoveEvent(event);
        return;
    }
    // Cleared before the drag so that further moves do not start a second one without a new press.
    m_pressed = false;
    // A drag is no click: release the button's press so that it does not fire on return.
    setDown(false);
    auto *drag = new QDrag(this);
    drag->setMimeData(makeKeyCodeMimeData(m_payload));
    drag->setPixmap(grab());
    // The picture is of the whole button, so the press position keeps it under the pointer where
    // it was grabbed.
    drag->setHotSpot(m_pressAt);
    drag->exec(Qt::CopyAction);
}

} // namespace zt
