// SPDX-License-Identifier: GPL-3.0-or-later
#include "panels/macros/macro_list_row.h"

#include "buttons/key_code_mime.h"
#include "panels/macros/macro_icons.h"

#include <QApplication>
#include <QDrag>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>

namespace zt {

// Shows one macro and turns mouse and keyboard input into signals or a drag; it changes no macro
// itself. A left press arms the row, a move past the drag distance disarms it and starts the drag,
// and a release that finds it still armed asks for the assignment. The payload is kept as separate
// fields and put together again when a drag starts.
MacroListRow::MacroListRow(const QString &name, const KeyCodePayload &payload, QWidget *parent)
    : QFrame(parent), m_name(name), m_payloadName(payload.keyName), m_type(payload.action.type),
      m_code1(payload.action.code1), m_code2(payload.action.code2), m_code3(payload.action.code3),
      m_label(new QLabel(this)), m_edit(new QToolButton(this)), m_delete(new QToolButton(this))
{
    setObjectName(QStringLiteral("macroListRow"));
    setAttribute(Qt::WA_Hover);
    // Lets the row take the focus by Tab as well as by click, which keyPressEvent needs.
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(name);
    m_label->setObjectName(QStringLiteral("macroListName"));
    m_label->setFixedWidth(208);
    // Cut to the label's fixed width; the tooltip keeps the full name.
    m_label->setText(m_label->fontMetrics().elidedText(name, Qt::ElideRight, 208));
    m_label->setToolTip(name);
    m_edit->setObjectName(QStringLiteral("macroListEdit"));
    m_edit->setIcon(MacroIcons::pencil());
    m_delete->setObjectName(QStringLiteral("macroListDelete"));
    m_delete->setIcon(MacroIcons::wasteBin());
    for (QToolButton *b : {m_edit, m_delete}) {
        b->setFixedSize(20, 20);
        b->setIconSize(QSize(20, 20));
        b->setAutoRaise(true); // drawn in the accent colour under the pointer
    }
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 4);
    row->addWidget(m_label, 1);
    row->addWidget(m_edit);
    row->addWidget(m_delete);
    connect(m_edit, &QToolButton::clicked, this, &MacroListRow::editRequested);
    connect(m_delete, &QToolButton::clicked, this, &MacroListRow::deleteRequested);
}

void MacroListRow::setTexts(const QString &edit, const QString &remove)
{
    m_edit->setAccessibleName(edit);
    m_edit->setToolTip(edit);
    m_delete->setAccessibleName(remove);
    m_delete->setToolTip(remove);
}

void MacroListRow::mousePressEvent(QMouseEvent *event)
{
    // Pressing another button while the left one is held disarms the row, so neither a click nor a
    // drag follows.
    m_pressed = event->button() == Qt::LeftButton;
    m_pressPos = event->position().toPoint();
}

void MacroListRow::mouseMoveEvent(QMouseEvent *event)
{
    // The distance is the sum of both axes: with a drag distance of 10, a move by 6 and 3 is still
    // a click, one by 6 and 4 starts a drag.
    if (!m_pressed || (event->position().toPoint() - m_pressPos).manhattanLength() <
                          QApplication::startDragDistance())
        return;
    // Cleared before exec(), which returns only when the drag is over, so that the same press
    // cannot also count as a click.
    m_pressed = false;
    auto *drag = new QDrag(this);
    drag->setMimeData(makeKeyCodeMimeData(
        KeyCodePayload{m_payloadName, ButtonAction{m_type, m_code1, m_code2, m_code3}}));
    drag->setPixmap(grab());
    drag->exec(Qt::CopyAction);
}

void MacroListRow::mouseReleaseEvent(QMouseEvent *event)
{
    // Releasing outside the row calls the click off.
    if (m_pressed && event->button() == Qt::LeftButton &&
        rect().contains(event->position().toPoint()))
        emit assignRequested();
    m_pressed = false;
}

void MacroListRow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
        event->key() == Qt::Key_Space)
        emit assignRequested();
    else if (event->key() == Qt::Key_Delete)
        emit deleteRequested();
    else
        QFrame::keyPressEvent(event);
}

} // namespace zt
