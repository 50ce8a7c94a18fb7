// SPDX-License-Identifier: GPL-3.0-or-later
#include "panels/macros/macro_action_tile.h"

#include "buttons/key_codes.h"
#include "buttons/macro_delay_entry.h"
#include "i18n/language_service.h"
#include "panels/macros/macro_delay_field.h"
#include "panels/macros/macro_mouse_picture.h"
#include "panels/macros/native_key_event.h"
#include "ui/focus_ring.h"

#include <QDrag>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QStyle>
#include <QToolButton>

namespace zt {

namespace {

// Room around the body for the plus buttons (beside it) and the direction marker (above or
// below it).
constexpr int SIDE_ROOM = 16;
constexpr int MARKER_ROOM = 14;
// Counted as distance across plus distance down, in pixels: a move of 3 and 1 is still a click, a
// move of 3 and 2 starts a drag.
constexpr int DRAG_DISTANCE = 5;

// Style sheet rules that select on a dynamic property are matched when a widget is polished, so a
// changed property shows only after this. Call it after setProperty, not before.
void repolish(QWidget *w)
{
    w->style()->unpolish(w);
    w->style()->polish(w);
}

} // namespace

// The order matters: setHovered() needs both plus buttons and the badge, and setCapturing() and
// showDelayField() need what buildBody() made. The tile works on its own copy of the action.
MacroActionTile::MacroActionTile(const MacroAction &action, LanguageService *language,
                                 QWidget *parent)
    : QWidget(parent), m_action(action), m_language(language)
{
    setObjectName(QStringLiteral("macroActionTile"));
    setAcceptDrops(true);
    setFocusPolicy(Qt::StrongFocus);
    FocusRing::track(this); // the body shows the focus, no ring around the tile besides
    // Keeps the right button from being turned into a context menu request, since a mouse tile can
    // be set to that button.
    setContextMenuPolicy(Qt::PreventContextMenu);
    buildBody();
    m_plusBefore = makePlus(false);
    m_plusAfter = makePlus(true);
    m_badge = new QToolButton(this);
    m_badge->setObjectName(QStringLiteral("macroDeleteBadge"));
    m_badge->setText(QStringLiteral("✕"));
    m_badge->setFixedSize(20, 20);
    m_badge->setAccessibleName(m_language->t(QStringLiteral("delete")));
    connect(m_badge, &QToolButton::clicked, this, &MacroActionTile::removeRequested);
    setHovered(false);
    nameForScreenReaders();

    // A tile that still lacks its value opens ready for input, so a newly inserted action can be
    // filled in without another click.
    const bool unset = m_action.isUnset();
    // A pause without any stored delay counts as 0 here, as it does in its label and its
    // accessible name.
    const bool zeroDelay =
        m_action.type == MacroActionType::Delay && m_action.delay.value_or(0) == 0;
    if (unset)
        setCapturing(true);
    else if (zeroDelay)
        showDelayField();
}

QString MacroActionTile::delayText(double delay) const
{
    // The cast drops any fraction, so 50.9 is shown as 50.
    return m_language->t(QStringLiteral("macroDelayValue"),
                         {{QStringLiteral("delay"), qint64(delay)}});
}

// Built from m_action, so it has to run again after m_action changes, as commitDelay() does.
void MacroActionTile::nameForScreenReaders()
{
    const auto t = [this](const char *key, const char *param, const QVariant &value) {
        return m_language->t(QString::fromLatin1(key), {{QString::fromLatin1(param), value}});
    };
    const bool press = m_action.press;
    switch (m_action.type) {
    case MacroActionType::Key: {
        const QString label = keyLabelFromEventCode(m_action.keyCode);
        // A key code without a label is read out as the code itself, the same fallback that
        // buildBody() uses for the visible text.
        const QString key = label.isEmpty() ? m_action.keyCode : label;
        setAccessibleName(t(press ? "macroKeyDown" : "macroKeyUp", "key", key));
        break;
    }
    case MacroActionType::MouseButton: {
        // Mouse buttons 0 to 4 as the macro stores them: left, middle, right, back, forward.
        static const char *const names[] = {"leftButton", "middleButton", "rightButton", "backward",
                                            "forward"};
        const int number = m_action.buttonNumber();
        // A negative number means that no button is set; the name then has an empty button part
        // instead of indexing the table.
        const QString button =
            number >= 0 ? m_language->t(QString::fromLatin1(names[number])) : QString();
        setAccessibleName(t(press ? "macroButtonDown" : "macroButtonUp", "button", button));
        break;
    }
    case MacroActionType::Delay:
        setAccessibleName(t("macroDelayAction", "delay", qint64(m_action.delay.value_or(0))));
        break;
    }
}

// Makes the body and, by type, either m_text (keys and pauses) or m_picture (mouse buttons); the
// other pointer stays null. Mouse events go to the innermost child first, so the filter is
// installed on the label or picture as well as on the body.
void MacroActionTile::buildBody()
{
    m_body = new QFrame(this);
    auto *row = new QHBoxLayout(m_body);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(4);
    auto *outer = new QHBoxLayout(this);
    // These margins keep free the space in which resizeEvent() places the marker and the plus
    // buttons, which are in no layout.
    outer->setContentsMargins(SIDE_ROOM, MARKER_ROOM, SIDE_ROOM, MARKER_ROOM);
    outer->addWidget(m_body);
    m_body->installEventFilter(this);

    switch (m_action.type) {
    case MacroActionType::Key: {
        m_body->setObjectName(QStringLiteral("macroKeyTile"));
        const QString code = m_action.keyCode;
        const QString label = keyLabelFromEventCode(code);
        m_text = new QLabel(label.isEmpty() ? code : label, m_body);
        m_text->setObjectName(QStringLiteral("macroKeyLabel"));
        m_text->setAlignment(Qt::AlignCenter);
        m_text->installEventFilter(this);
        row->addWidget(m_text);
        m_body->setMinimumSize(64, 56);
        break;
    }
    case MacroActionType::MouseButton:
        m_body->setObjectName(QStringLiteral("macroMouseTile"));
        m_picture = new MacroMousePicture(m_action.buttonNumber(), m_body);
        m_picture->installEventFilter(this);
        row->addWidget(m_picture);
        m_body->setMinimumSize(56, 56);
        break;
    case MacroActionType::Delay: {
        m_body->setObjectName(QStringLiteral("macroDelayTile"));
        auto *clock = new QLabel(QStringLiteral("◷"), m_body);
        clock->setObjectName(QStringLiteral("macroDelayClock"));
        row->setContentsMargins(16, 0, 16, 0);
        row->addWidget(clock);
        m_text = new QLabel(delayText(m_action.delay.value_or(0)), m_body);
        m_text->setObjectName(QStringLiteral("macroDelayLabel"));
        m_text->installEventFilter(this);
        row->addWidget(m_text);
        m_body->setMinimumHeight(56);
        break;
    }
    }

    // A pause has no press or release, so its m_marker stays null and resizeEvent() has to check
    // for that.
    if (m_action.type != MacroActionType::Delay) {
        m_marker = new QToolButton(this);
        const bool press = m_action.press;
        m_marker->setObjectName(press ? QStringLiteral("macroPressMarker")
                                      : QStringLiteral("macroReleaseMarker"));
        m_marker->setText(press ? QStringLiteral("▼") : QStringLiteral("▲"));
        m_marker->setFixedSize(16, 12);
        connect(m_marker, &QToolButton::clicked, this, &MacroActionTile::toggleDirection);
    }
}

// Makes one of the two plus buttons. Both have the same menu; `after` is fixed in the entries'
// handlers and tells the receiver on which side of the tile to insert.
QToolButton *MacroActionTile::makePlus(bool after)
{
    auto *plus = new QToolButton(this);
    plus->setObjectName(QStringLiteral("macroPlusButton"));
    plus->setText(QStringLiteral("+"));
    plus->setFixedSize(14, 14);
    plus->setAccessibleName(m_language->t(QStringLiteral("insertKeyboardKeys")));
    // The menu is a child of its button and is deleted with it.
    auto *menu = new QMenu(plus);
    menu->setObjectName(QStringLiteral("macroInsertMenu"));
    const std::pair<const char *, MacroActionType> entries[] = {
        {"insertMouseButton", MacroActionType::MouseButton},
        {"insertKeyboardKeys", MacroActionType::Key},
        {"insertDelayTime", MacroActionType::Delay},
    };
    for (const auto &[key, type] : entries) {
        QAction *a = menu->addAction(m_language->t(QString::fromLatin1(key)));
        a->setObjectName(QString::fromLatin1(key));
        // The type is copied into the handler, because the loop's variables are gone by the time
        // an entry is chosen.
        connect(a, &QAction::triggered, this,
                [this, after, type = type] { emit insertRequested(after, type); });
    }
    // While its menu is open the plus turns into a cross and is framed.
    connect(menu, &QMenu::aboutToShow, plus, [plus] {
        plus->setProperty("open", true);
        plus->setText(QStringLiteral("×"));
        repolish(plus);
    });
    connect(menu, &QMenu::aboutToHide, plus, [plus] {
        plus->setProperty("open", false);
        plus->setText(QStringLiteral("+"));
        repolish(plus);
    });
    plus->setMenu(menu);
    // The menu opens as soon as the button is pressed, so the button needs no click handler of its
    // own.
    plus->setPopupMode(QToolButton::InstantPopup);
    return plus;
}

// Reached by a click on the label and by Enter or Space. It is harmless on a pause whose field is
// already open, as showDelayField() then returns at once.
void MacroActionTile::startEditing()
{
    if (m_action.type == MacroActionType::Delay)
        showDelayField();
    else
        setCapturing(true);
}

// Keeps the flag, the body's style and the mouse picture in step, so change the state through here
// and not through m_capturing alone.
void MacroActionTile::setCapturing(bool capturing)
{
    m_capturing = capturing;
    m_body->setProperty("capturing", capturing);
    repolish(m_body);
    if (m_picture)
        m_picture->setCapturing(capturing);
    // Key events go to the widget with the focus, so a key tile has to take it. A mouse tile reads
    // its button through the event filter and needs no focus.
    if (capturing && m_action.type == MacroActionType::Key)
        setFocus(Qt::OtherFocusReason);
}

// Swaps the label for an edit field. The field stays for the rest of the tile's life, and
// commitDelay() only updates the hidden label behind it.
void MacroActionTile::showDelayField()
{
    if (m_delayField)
        return;
    m_text->hide();
    m_delayField = new QLineEdit(m_body);
    m_delayField->setObjectName(QStringLiteral("macroDelayField"));
    fitDelayField(m_delayField, 48);
    m_delayField->setAccessibleName(m_language->t(QStringLiteral("insertDelayTime")));
    const int delay = int(m_action.delay.value_or(0));
    // A pause of 0 leaves the field empty, so that typing starts from nothing; any other value is
    // selected below and is replaced by the first digit.
    m_delayField->setText(delay == 0 ? QString() : QString::number(delay));
    m_delayField->selectAll();
    m_body->layout()->addWidget(m_delayField);
    m_body->setProperty("editing", true);
    repolish(m_body);
    // textEdited reports the user's typing but not setText(), so correcting the text in the
    // handler does not call the handler again.
    connect(m_delayField, &QLineEdit::textEdited, m_delayField, [this](const QString &text) {
        const auto held = MacroDelayEntry::typed(text);
        m_delayField->setText(held ? QString::number(*held) : QString());
    });
    // The field reports this on Enter and also when it loses the focus, so leaving it commits the
    // value too.
    connect(m_delayField, &QLineEdit::editingFinished, this, &MacroActionTile::commitDelay);
    m_delayField->setFocus(Qt::OtherFocusReason);
}

// Turns the field's text into the action's delay. Unlike the key, button and direction changes,
// this one is also stored in m_action, and the label and accessible name follow it.
void MacroActionTile::commitDelay()
{
    // A slot of actionChanged may take the focus from the field, which makes it report its end of
    // editing again; the flag stops that second commit.
    if (!m_delayField || m_committing)
        return;
    m_committing = true;
    MacroAction changed = m_action;
    changed.delay = MacroDelayEntry::committed(m_delayField->text());
    // Has to come before nameForScreenReaders(), which reads the delay from m_action.
    m_action = changed;
    m_text->setText(delayText(*changed.delay));
    nameForScreenReaders();
    emit actionChanged(changed);
    // The tile is still used after the signal, so a directly connected slot must not delete it on
    // the spot; deleteLater() is fine.
    m_committing = false;
}

// Sends a changed copy and leaves m_action as it is: the marker turns when the receiver applies
// the request.
void MacroActionTile::toggleDirection()
{
    MacroAction changed = m_action;
    changed.press = !changed.press;
    emit actionChanged(changed);
}

void MacroActionTile::setHovered(bool hovered)
{
    m_plusBefore->setVisible(hovered);
    m_plusAfter->setVisible(hovered);
    m_badge->setVisible(hovered);
}

bool MacroActionTile::event(QEvent *event)
{
    // While waiting for a key, Tab and the shortcuts are keys like any other.
    if (m_capturing && m_action.type == MacroActionType::Key &&
        (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        // Accepting the override makes Qt deliver the key as an ordinary key press instead of
        // running the shortcut bound to it.
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        // Called directly because QWidget::event() would use Tab and Shift+Tab to move the focus
        // before keyPressEvent() saw them.
        keyPressEvent(static_cast<QKeyEvent *>(event));
        return true;
    }
    return QWidget::event(event);
}

// Has two modes: a waiting key tile takes the key as its new value, while in any other state the
// key is a command for handleKey() or goes on to the parent.
void MacroActionTile::keyPressEvent(QKeyEvent *event)
{
    if (!m_capturing || m_action.type != MacroActionType::Key) {
        if (handleKey(*event))
            return event->accept();
        return QWidget::keyPressEvent(event); // up and down scroll the strip
    }
    const QString code = physicalKeyCode(*event);
    // Accepted before the code is checked, so that a key without a code does not reach the parent
    // while the tile waits.
    event->accept();
    if (code.isEmpty())
        return; // a key the mouse cannot play: keep waiting
    MacroAction changed = m_action;
    changed.keyCode = code;
    // The wait ends before the signal goes out, so slots find the tile at rest and a later loss of
    // focus has nothing to cancel.
    setCapturing(false);
    emit actionChanged(changed);
}

// Returns whether the key was used; an unused one is left to the parent. Delete, Backspace and the
// arrows become requests, as the tile does not know its neighbours.
bool MacroActionTile::handleKey(const QKeyEvent &event)
{
    switch (event.key()) {
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        emit removeRequested();
        return true;
    case Qt::Key_Left:
        emit stepRequested(-1);
        return true;
    case Qt::Key_Right:
        emit stepRequested(1);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        startEditing();
        return true;
    default:
        return false;
    }
}

void MacroActionTile::focusInEvent(QFocusEvent *event)
{
    setFocusShown(true);
    QWidget::focusInEvent(event);
}

// The theme draws the focus from this property on the body.
void MacroActionTile::setFocusShown(bool shown)
{
    m_body->setProperty("focused", shown);
    repolish(m_body);
}

void MacroActionTile::focusOutEvent(QFocusEvent *event)
{
    setFocusShown(false);
    // Without the focus no key would arrive, so the wait is given up and the action stays as it
    // was. A mouse tile goes on waiting.
    if (m_capturing && m_action.type == MacroActionType::Key)
        setCapturing(false);
    QWidget::focusOutEvent(event);
}

// Moving the pointer onto a child sends the tile no leave event, so the plus buttons and the badge
// stay visible while the pointer goes to them.
void MacroActionTile::enterEvent(QEnterEvent *event)
{
    setHovered(true);
    QWidget::enterEvent(event);
}

void MacroActionTile::leaveEvent(QEvent *event)
{
    setHovered(false);
    QWidget::leaveEvent(event);
}

// Places the children that are in no layout around the body. QRect's right() and bottom() are the
// last pixels inside it, hence the uneven offsets on opposite sides.
void MacroActionTile::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const QRect body = m_body->geometry();
    // Half of the plus button's height of 14.
    const int midY = body.center().y() - 7;
    // The button is 14 wide, so it ends one pixel short of the body. With the body at x = 16 it
    // starts at x = 1, just inside the tile.
    m_plusBefore->move(body.left() - 15, midY);
    m_plusAfter->move(body.right() + 2, midY);
    // Puts the middle of the 20 by 20 badge on the body's top right corner; raised, it lies over
    // the body.
    m_badge->move(body.right() - 10, body.top() - 10);
    m_badge->raise();
    if (m_marker) {
        const int x = body.center().x() - m_marker->width() / 2;
        // A press is marked below the body and a release above it. The marker is 12 high, so both
        // positions leave a gap of one pixel to the body.
        m_marker->move(x, m_action.press ? body.bottom() + 2 : body.top() - 13);
    }
}

// The picture comes first, as a captured button must go no further. For labels a click is checked
// before handleDrag(), which clears m_pressed on release and would hide it.
bool MacroActionTile::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_picture && handleMouseCapture(event))
        return true;
    // m_pressed is still set only if the left button went down here and the pointer did not move
    // far enough to start a drag.
    if (event->type() == QEvent::MouseButtonRelease && watched == m_text && m_pressed) {
        m_pressed = false; // a click, not the end of a drag
        startEditing();
        return false;
    }
    if (watched == m_body || watched == m_text)
        return handleDrag(event);
    return QWidget::eventFilter(watched, event);
}

// Returns true for the events it uses up, which then do not reach the picture.
bool MacroActionTile::handleMouseCapture(QEvent *event)
{
    const auto type = event->type();
    // The second press of a quick double click arrives as a double click event and not as a press,
    // so it has to count as well.
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
        type != QEvent::MouseButtonDblClick)
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    if (!m_capturing) {
        // A click on the picture starts the wait; the next press or release sets the button.
        if (type == QEvent::MouseButtonRelease)
            setCapturing(true);
        return false;
    }
    if (type == QEvent::MouseButtonRelease && m_swallowRelease) {
        m_swallowRelease = false;
        return true;
    }
    // A button without a number in the macro is swallowed and the wait goes on.
    const int button = mouseButtonNumber(mouse->button());
    if (button < 0)
        return true;
    m_swallowRelease = type != QEvent::MouseButtonRelease;
    MacroAction changed = m_action;
    changed.button = button;
    setCapturing(false);
    emit actionChanged(changed);
    return true;
}

// Watches a press until it turns into a drag or ends. It returns true only for the move that ran a
// drag; the other events go on to their widget.
bool MacroActionTile::handleDrag(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // Global coordinates, because the same press can be seen from the label and from the body,
        // whose local positions differ.
        m_pressPos = mouse->globalPosition().toPoint();
        m_pressed = mouse->button() == Qt::LeftButton;
        return false;
    }
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (!m_pressed ||
            (mouse->globalPosition().toPoint() - m_pressPos).manhattanLength() < DRAG_DISTANCE)
            return false;
        // Cleared before exec(), so that neither further moves nor a late release are taken for
        // part of this press.
        m_pressed = false;
        auto *mime = new QMimeData;
        mime->setData(QString::fromLatin1(MIME_TYPE), m_action.id.toUtf8());
        // Qt deletes the drag object after the drag, and the drag owns the data once it is set.
        auto *drag = new QDrag(this);
        drag->setMimeData(mime);
        drag->setPixmap(m_body->grab());
        // Blocks until the drop, and the target tile's dropEvent() runs meanwhile. No member is
        // used afterwards, as the receiver may have rearranged the tiles by then.
        drag->exec(Qt::MoveAction);
        return true;
    }
    case QEvent::MouseButtonRelease:
        m_pressed = false;
        return false;
    default:
        return false;
    }
}

void MacroActionTile::dragEnterEvent(QDragEnterEvent *event)
{
    // Any other data is left unaccepted, and Qt then sends no drop for it, so dropEvent() can read
    // the id without checking the format.
    if (event->mimeData()->hasFormat(QString::fromLatin1(MIME_TYPE)))
        event->acceptProposedAction();
}

void MacroActionTile::dropEvent(QDropEvent *event)
{
    const QString source =
        QString::fromUtf8(event->mimeData()->data(QString::fromLatin1(MIME_TYPE)));
    event->acceptProposedAction();
    // Dropping a tile on itself changes nothing and is not reported.
    if (source != m_action.id)
        emit tileDropped(source);
}

} // namespace zt
