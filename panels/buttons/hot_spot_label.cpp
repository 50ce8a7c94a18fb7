// SPDX-License-Identifier: GPL-3.0-or-later
#include "panels/buttons/hot_spot_label.h"

#include "buttons/key_code_mime.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QStyle>

namespace zt {

// A button that turns pointer, drop and key events into signals carrying its slot number, and
// changes nothing but its own look. The receiver decides what a drop, a step or a restore does.
// The selected state is mirrored in a dynamic property for the style sheet, set here at the start
// so that selectors have a value to match.
HotSpotLabel::HotSpotLabel(int slot, QWidget *parent) : QPushButton(parent), m_slot(slot)
{
    setObjectName(QStringLiteral("hotSpotLabel"));
    setAcceptDrops(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setProperty("selected", false);
}

void HotSpotLabel::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    setProperty("selected", selected);
    // Property selectors are read when the style polishes the widget.
    style()->unpolish(this);
    style()->polish(this);
    update();
}

void HotSpotLabel::dragEnterEvent(QDragEnterEvent *event)
{
    // A drag without the key code format is not accepted, so Qt sends no drop for it.
    if (event->mimeData()->hasFormat(QString::fromLatin1(KEY_CODE_MIME_TYPE)))
        event->acceptProposedAction();
}

void HotSpotLabel::dropEvent(QDropEvent *event)
{
    event->acceptProposedAction();
    // The data belongs to the drag, so receivers have to read it during this signal and not keep
    // the pointer.
    emit dropped(m_slot, event->mimeData());
}

void HotSpotLabel::enterEvent(QEnterEvent *event)
{
    QPushButton::enterEvent(event);
    emit hoverChanged(m_slot, true);
}

void HotSpotLabel::leaveEvent(QEvent *event)
{
    QPushButton::leaveEvent(event);
    emit hoverChanged(m_slot, false);
}

void HotSpotLabel::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // QPushButton itself reacts to Space; click() makes Enter emit the same clicked signal.
        click();
        return;
    case Qt::Key_Up:
    case Qt::Key_Left:
        emit stepRequested(m_slot, -1);
        return;
    case Qt::Key_Down:
    case Qt::Key_Right:
        emit stepRequested(m_slot, 1);
        return;
    case Qt::Key_Delete:
        emit restoreRequested(m_slot);
        return;
    default:
        QPushButton::keyPressEvent(event);
    }
}

} // namespace zt
