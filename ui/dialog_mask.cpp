// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialog_mask.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

namespace zt {

// Lays a dark veil over the dialog's parent window and follows that window's size through an event
// filter. Clicks turn into `pressed` and keys stop here, until the dialog hides or is destroyed
// and the destructor hands the focus back. For a dialog without a parent the mask only schedules
// its own deletion.
DialogMask::DialogMask(QWidget *dialog)
    : QWidget(dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr), m_dialog(dialog)
{
    setObjectName(QStringLiteral("dialogMask"));
    setFocusPolicy(Qt::ClickFocus);
    if (!parentWidget()) {
        deleteLater();
        return;
    }
    // Must be read before the veil takes the focus below, or it would record the veil itself.
    m_focus = parentWidget()->focusWidget();
    parentWidget()->installEventFilter(this);
    dialog->installEventFilter(this);
    connect(dialog, &QObject::destroyed, this, &QObject::deleteLater);
    setGeometry(parentWidget()->rect());
    show();
    raise();
    // The window's focus, where its keys go once it is active again.
    setFocus(Qt::OtherFocusReason);
}

DialogMask::~DialogMask()
{
    if (m_focus && m_focus->isVisible() && m_focus->isEnabled())
        m_focus->setFocus(Qt::OtherFocusReason);
}

bool DialogMask::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    // Deferred, as the mask is still handling the dialog's event here.
    if (watched == m_dialog && event->type() == QEvent::Hide)
        deleteLater();
    return QWidget::eventFilter(watched, event);
}

void DialogMask::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    emit pressed();
}

void DialogMask::keyPressEvent(QKeyEvent *event)
{
    event->accept();
}

bool DialogMask::focusNextPrevChild(bool)
{
    return true; // Tab stays on the veil
}

void DialogMask::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 110));
}

} // namespace zt
