// SPDX-License-Identifier: GPL-3.0-or-later
#include "panels/profiles/profile_menu_button.h"

#include "ui/theme.h"

#include <QEnterEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace zt {

namespace {

// Paints a three-dots button and runs its popup menu, whose chosen entry leaves as one of the
// button's signals. Hover, click and Enter all lead to openMenu(); from then on the event filter
// on the menu follows the pointer and closes the menu once it is over neither widget. The focus
// handlers record in m_keyboardFocus how the focus arrived, and isLit() combines that with hover
// and menu state to pick the colour of the dots.
constexpr int BUTTON_SIZE = 28;
constexpr qreal DOT_RADIUS = 1.75;
constexpr qreal DOT_SPACING = 6;

} // namespace

ProfileMenuButton::ProfileMenuButton(QWidget *parent) : QToolButton(parent), m_menu(new QMenu(this))
{
    setObjectName(QStringLiteral("profileMenuButton"));
    setFixedSize(BUTTON_SIZE, BUTTON_SIZE);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    m_menu->setObjectName(QStringLiteral("profileMenu"));
    // followPointer() needs the moves made with no mouse button held.
    m_menu->setMouseTracking(true);
    m_menu->installEventFilter(this);
    // The entries appear in the order they are added, and stay without text until setEntries() and
    // setLinkText() are called.
    m_rename = m_menu->addAction(QString(), this, &ProfileMenuButton::renameRequested);
    m_export = m_menu->addAction(QString(), this, &ProfileMenuButton::exportRequested);
    m_link = m_menu->addAction(QString(), this, &ProfileMenuButton::linkRequested);
    m_delete = m_menu->addAction(QString(), this, &ProfileMenuButton::deleteRequested);
    m_link->setObjectName(QStringLiteral("linkAction"));
    m_rename->setObjectName(QStringLiteral("renameAction"));
    m_export->setObjectName(QStringLiteral("exportAction"));
    m_delete->setObjectName(QStringLiteral("deleteAction"));
    connect(this, &QToolButton::clicked, this, &ProfileMenuButton::openMenu);
}

void ProfileMenuButton::setEntries(const QString &renameText, const QString &exportText,
                                   const QString &deleteText, bool editable)
{
    m_rename->setText(renameText);
    m_export->setText(exportText);
    m_delete->setText(deleteText);
    m_rename->setEnabled(editable);
    m_delete->setEnabled(editable);
}

void ProfileMenuButton::setLinkText(const QString &text)
{
    m_link->setText(text);
}

void ProfileMenuButton::openMenu()
{
    if (m_menu->isVisible())
        return;
    // Right-aligned under the button, so that the menu stays inside the side panel.
    const QSize size = m_menu->sizeHint();
    // With a menu 160 px wide, x is 28 - 160 = -132, so both right edges meet. popup() returns at
    // once and does not wait for a choice.
    m_menu->popup(mapToGlobal(QPoint(width() - size.width(), height())));
}

void ProfileMenuButton::enterEvent(QEnterEvent *event)
{
    QToolButton::enterEvent(event);
    openMenu();
}

// Only Enter is handled here; Space goes to the base class, whose click opens the menu through the
// clicked signal.
void ProfileMenuButton::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        openMenu();
        return;
    }
    QToolButton::keyPressEvent(event);
}

// Example: Tab reaches the button and sets the flag, the menu opens and closes, and the focus
// returns with the popup reason, which leaves the flag set. After a mouse click the same round
// trip leaves it cleared.
void ProfileMenuButton::focusInEvent(QFocusEvent *event)
{
    switch (event->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
        m_keyboardFocus = true;
        break;
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
        break; // handed back: it keeps the way it came before
    default:
        m_keyboardFocus = false;
    }
    QToolButton::focusInEvent(event);
}

void ProfileMenuButton::focusOutEvent(QFocusEvent *event)
{
    // Losing the focus to a popup or another window is temporary, so the flag must survive for
    // focusInEvent() to find it.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        m_keyboardFocus = false;
    QToolButton::focusOutEvent(event);
}

bool ProfileMenuButton::isLit() const
{
    // hasFocus() is tested too, because the flag can stay set while a popup or another window has
    // the focus.
    return underMouse() || m_menu->isVisible() || (hasFocus() && m_keyboardFocus);
}

void ProfileMenuButton::paintEvent(QPaintEvent *event)
{
    QToolButton::paintEvent(event); // the themed panel and focus frame
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(isLit() ? Theme::ACCENT_HOVER_COLOR : Theme::TEXT_COLOR);
    // Taken in floating point: 28 px gives 14, where the integer centre would be 13. The dots then
    // sit at x = 8, 14 and 20.
    const QPointF centre = QRectF(rect()).center();
    for (int i = -1; i <= 1; ++i)
        painter.drawEllipse(centre + QPointF(i * DOT_SPACING, 0), DOT_RADIUS, DOT_RADIUS);
}

bool ProfileMenuButton::eventFilter(QObject *watched, QEvent *event)
{
    // The open menu takes every pointer move, also those over the button or elsewhere.
    if (watched == m_menu && event->type() == QEvent::MouseMove)
        followPointer(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
    // The dots may have been lit only by the open menu, so they are painted again when it hides.
    if (watched == m_menu && event->type() == QEvent::Hide)
        update();
    return QToolButton::eventFilter(watched, event);
}

void ProfileMenuButton::followPointer(const QPoint &global)
{
    // The menu is a window of its own, so its geometry is already in screen coordinates, while the
    // button's rectangle has to be mapped to them.
    const bool onMenu = m_menu->geometry().contains(global);
    const bool onButton = QRect(mapToGlobal(QPoint(0, 0)), size()).contains(global);
    if (!onMenu && !onButton) {
        m_menu->close();
        return;
    }
    const QAction *action = onMenu ? m_menu->actionAt(m_menu->mapFromGlobal(global)) : nullptr;
    if (action && !action->isEnabled())
        m_menu->setCursor(Qt::ForbiddenCursor);
    else
        m_menu->unsetCursor();
}

} // namespace zt
