// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/tab_frame.h"

#include "assets/asset_store.h"
#include "ui/accessible_choice.h"
#include "ui/focus_ring.h"
#include "ui/theme.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace zt {

namespace {

constexpr int PADDING = 16;
constexpr int ICON_SIZE = 20;
constexpr int ICON_GAP = 8;
constexpr int LINE_HEIGHT = 2;
constexpr qreal RING_RADIUS = 6;

// Shared by sizeHint and paintEvent, so the width measured is the width drawn.
QFont labelFont(const QFont &base)
{
    QFont font = base;
    font.setPixelSize(16);
    font.setBold(true);
    return font;
}

} // namespace

// The order of this table is the index that the buttons and the stacked panels share; indexOf and
// currentKey translate between it and the keys.
const QList<TabInfo> &TabFrame::tabs()
{
    static const QList<TabInfo> table{
        {TabKey::MouseKey, QStringLiteral("keySetting"), QStringLiteral("/svgs/tab_mouse.svg")},
        {TabKey::MouseDpi, QStringLiteral("dpiSetting"), QStringLiteral("/svgs/tab_dpi.svg")},
        {TabKey::MouseConfig, QStringLiteral("performanceSetting"),
         QStringLiteral("/svgs/tab_config.svg")},
        {TabKey::MouseSetting, QStringLiteral("otherSetting"),
         QStringLiteral("/svgs/tab_light.svg")},
    };
    return table;
}

TabButton::TabButton(const TabInfo &tab, const AssetStore &assets, QWidget *parent)
    : QAbstractButton(parent), m_key(tab.key)
{
    exposeChoiceAs<TabButton, QAccessible::PageTab>();
    setObjectName(QStringLiteral("tab_") + tabKeyName(tab.key));
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    // Has Qt repaint the button when the pointer enters or leaves; paintEvent reads underMouse()
    // for the label's colour.
    setAttribute(Qt::WA_Hover);
    FocusRing::track(this);
    const qreal dpr = devicePixelRatioF();
    // Both tints are rendered once, at the pixel ratio of this moment; painting only picks one of
    // them.
    m_icon = Theme::tintedIcon(assets, tab.icon, Qt::white, QSize(ICON_SIZE, ICON_SIZE), dpr);
    m_selectedIcon =
        Theme::tintedIcon(assets, tab.icon, Theme::ACCENT_COLOR, QSize(ICON_SIZE, ICON_SIZE), dpr);
    setFixedHeight(TabFrame::ROW_HEIGHT);
}

// The fixed parts add up to 16 + 20 + 8 + 16 = 60 px, so a label 70 px wide asks for 130 px.
// paintEvent lays out the icon and the text with the same constants.
QSize TabButton::sizeHint() const
{
    const QFontMetrics metrics(labelFont(font()));
    return {PADDING + ICON_SIZE + ICON_GAP + metrics.horizontalAdvance(text()) + PADDING,
            TabFrame::ROW_HEIGHT};
}

void TabButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool selected = isChecked();
    const QColor color = selected
                             ? Theme::ACCENT_COLOR
                             : (underMouse() ? QColor(255, 255, 255) : QColor(255, 255, 255, 220));
    const int iconTop = (height() - ICON_SIZE) / 2;
    painter.drawPixmap(PADDING, iconTop, selected ? m_selectedIcon : m_icon);
    painter.setFont(labelFont(font()));
    painter.setPen(color);
    const QRect textRect(PADDING + ICON_SIZE + ICON_GAP, 0,
                         width() - PADDING * 2 - ICON_SIZE - ICON_GAP, height());
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, text());
    if (selected)
        painter.fillRect(QRect(0, height() - LINE_HEIGHT, width(), LINE_HEIGHT),
                         Theme::ACCENT_COLOR);
    // The ring's rectangle ends 4 px above the bottom edge, which leaves 2 px between it and the
    // line of the selected tab.
    if (FocusRing::isShown(this))
        FocusRing::paint(painter, QRectF(rect()).adjusted(0, 4, 0, -LINE_HEIGHT - 2), RING_RADIUS);
}

void TabButton::keyPressEvent(QKeyEvent *event)
{
    // Arrows of the numeric keypad carry KeypadModifier and still count as plain. With another
    // modifier, such as Ctrl+Left, the switch gets 0 and the base class handles the key.
    const bool plain =
        event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier;
    switch (plain ? event->key() : 0) {
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
        emit navigationKeyPressed(Qt::Key(event->key()));
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Goes through click(), so the keyboard takes the same path through the clicked signal as
        // the mouse.
        click();
        return;
    default:
        QAbstractButton::keyPressEvent(event); // Space clicks when released
    }
}

TabFrame::TabFrame(const AssetStore &assets, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tabFrame"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("tabRow"));
    row->setFixedHeight(ROW_HEIGHT);
    row->setAttribute(Qt::WA_StyledBackground);
    m_row = new QHBoxLayout(row);
    m_row->setContentsMargins(8, 0, 16, 0);
    m_row->setSpacing(8);

    m_panels = new QStackedWidget;
    m_panels->setObjectName(QStringLiteral("tabPanels"));
    auto *group = new QButtonGroup(this);
    // Checking one button unchecks the others, so select() only has to check the new one.
    group->setExclusive(true);
    for (const TabInfo &tab : tabs()) {
        auto *button = new TabButton(tab, assets);
        group->addButton(button);
        m_buttons.append(button);
        m_row->addWidget(button);
        // An empty page holds the tab's place in the stack, so the indexes match the buttons
        // before setPanel brings the real panel.
        auto *empty = new QWidget;
        empty->setObjectName(QStringLiteral("panel_") + tabKeyName(tab.key));
        m_panels->addWidget(empty);
        const TabKey key = tab.key;
        // The panel is switched before the signal, so a receiver of tabClicked already finds the
        // new tab in currentKey().
        connect(button, &QAbstractButton::clicked, this, [this, key] {
            select(key);
            emit tabClicked(key);
        });
        connect(button, &TabButton::navigationKeyPressed, this,
                [this, button](Qt::Key pressed) { navigate(button, pressed); });
    }
    // The stretch keeps the tabs at the left; what setStatusWidget adds later lands after it, at
    // the right end.
    m_row->addStretch(1);
    column->addWidget(row);
    column->addWidget(m_panels, 1);
    select(tabs().first().key);
}

// Must run again after a change of language: each button's width is fixed to its current text. The
// text is set before the width, as sizeHint measures it.
void TabFrame::setLabels(const std::function<QString(const QString &)> &translate)
{
    for (int i = 0; i < m_buttons.size(); ++i) {
        m_buttons[i]->setText(translate(tabs()[i].labelKey));
        m_buttons[i]->setAccessibleName(m_buttons[i]->text());
        m_buttons[i]->setFixedWidth(m_buttons[i]->sizeHint().width());
    }
}

void TabFrame::setStatusWidget(QWidget *widget)
{
    m_row->addWidget(widget, 0, Qt::AlignVCenter);
}

int TabFrame::indexOf(TabKey key)
{
    for (int i = 0; i < tabs().size(); ++i)
        if (tabs()[i].key == key)
            return i;
    return -1;
}

TabKey TabFrame::currentKey() const
{
    return tabs().at(m_panels->currentIndex()).key;
}

// Switches without emitting tabClicked, so code can choose a tab without it passing for the user's
// click. An unknown key changes nothing.
void TabFrame::select(TabKey key)
{
    const int index = indexOf(key);
    if (index < 0)
        return;
    m_buttons[index]->setChecked(true);
    // Only the selected tab is a stop of the Tab key; a click still focuses any of them.
    for (TabButton *button : m_buttons)
        button->setFocusPolicy(button == m_buttons[index] ? Qt::StrongFocus : Qt::ClickFocus);
    m_panels->setCurrentIndex(index);
}

// Counts from the panel shown, whereas navigate counts from the button that has the key press.
void TabFrame::step(int delta)
{
    stepFrom(m_panels->currentIndex(), delta);
}

void TabFrame::stepFrom(int index, int delta)
{
    const int count = int(m_buttons.size());
    // Wraps at both ends. With four tabs, -1 from the first gives -1 % 4 = -1, then (-1 + 4) % 4 =
    // 3, the last; the added count is needed as % keeps the sign in C++. +1 from the last gives 4
    // % 4 = 0.
    activate(((index + delta) % count + count) % count);
}

void TabFrame::navigate(TabButton *from, Qt::Key key)
{
    // Along the row from the tab the keys are pressed on (the selected one, as a rule).
    const int index = int(m_buttons.indexOf(from));
    switch (key) {
    case Qt::Key_Home:
        activate(0);
        break;
    case Qt::Key_End:
        activate(int(m_buttons.size()) - 1);
        break;
    case Qt::Key_Left:
    case Qt::Key_Up:
        stepFrom(index, -1);
        break;
    default:
        stepFrom(index, 1);
        break;
    }
}

// Moves the focus and the selection together, and by a real click, so tabClicked is emitted as for
// the mouse. An index out of range gives a null button and does nothing.
void TabFrame::activate(int index)
{
    TabButton *button = m_buttons.value(index);
    if (!button)
        return;
    // The focus goes first: a panel being left may commit what it holds when it loses it.
    button->setFocus(Qt::TabFocusReason);
    // A tab already shown only takes the focus, without a second tabClicked.
    if (index != m_panels->currentIndex())
        button->click();
}

QWidget *TabFrame::panel(TabKey key) const
{
    const int index = indexOf(key);
    return index < 0 ? nullptr : m_panels->widget(index);
}

// Replaces the tab's page and deletes the old one, so pointers taken earlier from panel() for this
// key no longer hold. The stack becomes the parent of the new panel.
void TabFrame::setPanel(TabKey key, QWidget *panel)
{
    const int index = indexOf(key);
    if (index < 0 || !panel)
        return;
    const bool current = m_panels->currentIndex() == index;
    QWidget *old = m_panels->widget(index);
    // Inserting at the index pushes the old page one place on; removing it then brings the later
    // tabs back to their own indexes. removeWidget does not delete the page, hence the delete.
    m_panels->insertWidget(index, panel);
    m_panels->removeWidget(old);
    delete old;
    // Removing the page shown makes the stack pick another, which may be the next tab's, so the
    // index is set again.
    if (current)
        m_panels->setCurrentIndex(index);
}

TabButton *TabFrame::tabButton(TabKey key) const
{
    const int index = indexOf(key);
    return index < 0 ? nullptr : m_buttons[index];
}

} // namespace zt
