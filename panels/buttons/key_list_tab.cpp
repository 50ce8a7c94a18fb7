// SPDX-License-Identifier: GPL-3.0-or-later
#include "panels/buttons/key_list_tab.h"

#include "i18n/language_service.h"
#include "panels/buttons/key_entry_button.h"
#include "ui/flow_layout.h"
#include "ui/theme.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zt {

namespace {

// Shows groups of assignable functions under headers that fold, as wrapping tiles or, for the
// Command kind, as rows with a name and a description. The constructor builds the widgets without
// texts, and retranslate() then fills in labels, arrows and drag payloads. A body's hidden flag is
// the one record of folding, read by the arrows and by the keyboard walk. Clicks leave as
// entryClicked, and the highlight is set from outside through setHighlighted().
constexpr int TILE_GAP = 8;
constexpr QSize ARROW_SIZE{16, 16};
constexpr int COMMAND_NAME_WIDTH = 120;
constexpr int COMMAND_DESC_GAP = 24;
constexpr int COMMAND_SIDE = 12;

QLabel *passiveLabel(const QString &objectName, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(objectName);
    // Clicks and drags go to the entry the label sits in.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

KeyListTab::KeyListTab(Kind kind, const QList<KeyGroup> &groups, LanguageService *language,
                       const AssetStore &assets, QWidget *parent)
    : QWidget(parent), m_kind(kind), m_language(language), m_assets(assets)
{
    setObjectName(QStringLiteral("keyListTab"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 12, 0, 0);
    layout->setSpacing(12);
    m_hint = new QLabel(this);
    m_hint->setObjectName(QStringLiteral("assignHint"));
    m_hint->setWordWrap(true);
    layout->addWidget(m_hint);

    auto *scroll = m_scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("keyListScroll"));
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setMinimumHeight(300);
    scroll->setFocusPolicy(Qt::NoFocus); // the entries take the focus, not the area around them
    auto *content = new QWidget(scroll);
    content->setObjectName(QStringLiteral("keyListContent"));
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 8, 0);
    contentLayout->setSpacing(4);
    // The index passed on is also the group's place in m_groups, because addGroup() appends once
    // per call; toggle() and entryClicked rely on that.
    for (int i = 0; i < groups.size(); ++i)
        addGroup(content, i, groups.at(i));
    // The stretch takes the spare height, so folded groups stay together at the top.
    contentLayout->addStretch(1);
    scroll->setWidget(content);
    layout->addWidget(scroll, 1);
    retranslate();
}

void KeyListTab::addGroup(QWidget *content, int index, const KeyGroup &source)
{
    Group group;
    group.data = source;
    group.header = new QPushButton(content);
    group.header->setObjectName(QStringLiteral("groupHeader"));
    group.header->setCursor(Qt::PointingHandCursor);
    // The filter on headers and entries lets this tab handle their arrow and Enter keys.
    group.header->installEventFilter(this);
    auto *headerLayout = new QHBoxLayout(group.header);
    headerLayout->setContentsMargins(0, 0, 4, 0);
    group.title = passiveLabel(QStringLiteral("groupTitle"), group.header);
    group.arrow = passiveLabel(QStringLiteral("groupArrow"), group.header);
    headerLayout->addWidget(group.title, 1);
    headerLayout->addWidget(group.arrow);
    // The index is captured rather than a pointer to `group`, which is a local that is copied into
    // m_groups at the end.
    connect(group.header, &QPushButton::clicked, this, [this, index] { toggle(index); });

    group.body = new QWidget(content);
    group.body->setObjectName(QStringLiteral("groupBody"));
    if (m_kind == Kind::Command) {
        auto *rows = new QVBoxLayout(group.body);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(2);
    } else {
        // The layout installs itself on the body it gets as parent, and makeEntry() reaches it
        // through body->layout().
        new FlowLayout(group.body, TILE_GAP);
    }
    // Entry i belongs to keycode i; retranslate() and entryNamed() index the two lists in
    // parallel.
    for (int i = 0; i < source.keycodes.size(); ++i)
        group.entries.append(makeEntry(group.body, source.keycodes.at(i), index, i));

    content->layout()->addWidget(group.header);
    content->layout()->addWidget(group.body);
    m_groups.append(group);
}

// Makes one entry without its texts and adds it to the body's layout, which therefore has to exist
// already. A Command entry holds two labels and leaves the button's own text empty; retranslate()
// finds them again by object name, so those names must match there.
KeyEntryButton *KeyListTab::makeEntry(QWidget *body, const KeyEntry &entry, int group, int position)
{
    auto *button = new KeyEntryButton(body);
    button->installEventFilter(this);
    if (m_kind == Kind::Command) {
        button->setObjectName(QStringLiteral("commandEntry"));
        auto *row = new QHBoxLayout(button);
        row->setContentsMargins(COMMAND_SIDE, 0, COMMAND_SIDE, 0);
        row->setSpacing(COMMAND_DESC_GAP);
        auto *name = passiveLabel(QStringLiteral("commandName"), button);
        name->setFixedWidth(COMMAND_NAME_WIDTH);
        // A long name or description takes further lines of the 44 px row rather than being cut.
        name->setWordWrap(true);
        row->addWidget(name);
        auto *desc = passiveLabel(QStringLiteral("commandDesc"), button);
        desc->setWordWrap(true);
        row->addWidget(desc, 1);
    } else {
        button->setObjectName(QStringLiteral("keyEntry"));
    }
    body->layout()->addWidget(button);
    // The entry is captured by value, since the reference does not outlive the caller's list for
    // certain.
    connect(button, &QPushButton::clicked, this,
            [this, entry, group, position] { emit entryClicked(entry, group, position); });
    return button;
}

// Translates names for the System kind only; Keyboard and Command entries hand on the name as the
// data has it. The result goes into the drag payload and, after a click, to the store.
QString KeyListTab::slotLabel(const KeyEntry &entry) const
{
    return m_kind == Kind::System ? m_language->t(entry.name) : entry.name;
}

KeyEntryButton *KeyListTab::entry(int group, int position) const
{
    if (group < 0 || group >= m_groups.size())
        return nullptr;
    // value() gives null for a position out of range, negative ones included, so no second check
    // is needed.
    return m_groups.at(group).entries.value(position);
}

// Compares the untranslated name from the data and returns the first match in group order, or
// null.
KeyEntryButton *KeyListTab::entryNamed(const QString &name) const
{
    for (const Group &group : m_groups)
        for (int i = 0; i < group.data.keycodes.size(); ++i)
            if (group.data.keycodes.at(i).name == name)
                return group.entries.at(i);
    return nullptr;
}

bool KeyListTab::isGroupUnfolded(int group) const
{
    // isHidden() tells whether the body itself was hidden. isVisible() would also be false while
    // the whole tab is not shown, and would make an unfolded group look folded.
    return group >= 0 && group < m_groups.size() && !m_groups.at(group).body->isHidden();
}

// Moves the highlight, so at most one entry has it. Indices out of range give null and just clear
// it.
void KeyListTab::setHighlighted(int group, int position)
{
    KeyEntryButton *next = entry(group, position);
    // The old entry is cleared before the new one is set, so highlighting the same entry again
    // leaves it highlighted.
    if (m_highlighted)
        m_highlighted->setHighlighted(false);
    m_highlighted = next;
    if (next)
        next->setHighlighted(true);
}

KeyEntryButton *KeyListTab::highlighted() const
{
    return m_highlighted;
}

void KeyListTab::toggle(int group)
{
    Group &g = m_groups[group];
    // A hidden body is shown and a shown one hidden.
    g.body->setVisible(g.body->isHidden());
    // The arrow has to turn round, and retranslate() is where its picture is chosen.
    retranslate();
}

QString KeyListTab::hintKey() const
{
    switch (m_kind) {
    case Kind::System:
        return QStringLiteral("systemAssignTip");
    case Kind::Keyboard:
        return QStringLiteral("keyAssignTip");
    case Kind::Command:
        break;
    }
    return QStringLiteral("orderAssignTip");
}

// Renews all texts and everything derived from them. It runs after construction, after a change of
// language and after each fold.
void KeyListTab::retranslate()
{
    m_hint->setText(m_language->t(hintKey()));
    // The arrows are rendered for the screen's pixel ratio so that they stay sharp.
    const qreal ratio = qApp->devicePixelRatio();
    for (Group &group : m_groups) {
        const QString title = m_language->t(group.data.name);
        group.title->setText(title);
        group.header->setAccessibleName(title);
        const bool unfolded = !group.body->isHidden();
        group.arrow->setPixmap(Theme::tintedIcon(m_assets,
                                                 unfolded ? QStringLiteral("/svgs/arrow_up.svg")
                                                          : QStringLiteral("/svgs/arrow_down.svg"),
                                                 Theme::TEXT_COLOR, ARROW_SIZE, ratio));
        for (int i = 0; i < group.entries.size(); ++i) {
            const KeyEntry &entry = group.data.keycodes.at(i);
            KeyEntryButton *button = group.entries.at(i);
            // A key's name is its label (the comma key's is written full-width in the data).
            const QString shown = m_kind == Kind::Keyboard ? m_language->punctuated(entry.name)
                                                           : m_language->t(entry.name);
            // The payload is built again because a System entry's label changes with the language.
            button->setPayload(
                {slotLabel(entry), {entry.type, entry.code1, entry.code2, entry.code3}});
            if (m_kind == Kind::Command) {
                const QString desc = entry.desc.isEmpty() ? QString() : m_language->t(entry.desc);
                button->findChild<QLabel *>(QStringLiteral("commandName"))->setText(shown);
                button->findChild<QLabel *>(QStringLiteral("commandDesc"))->setText(desc);
                // The row's button has no text of its own, so a screen reader gets both labels
                // joined, as in "name, description".
                button->setAccessibleName(desc.isEmpty() ? shown
                                                         : shown + QStringLiteral(", ") + desc);
            } else {
                button->setText(shown);
                button->setAccessibleName(shown);
            }
        }
    }
}

// Lists the widgets the arrow keys visit, in display order: each header, then its entries unless
// the group is folded. It is built anew for each step, so folding needs no bookkeeping.
QList<QWidget *> KeyListTab::focusChain() const
{
    QList<QWidget *> chain;
    for (const Group &group : m_groups) {
        chain.append(group.header);
        if (!group.body->isHidden())
            for (KeyEntryButton *button : group.entries)
                chain.append(button);
    }
    return chain;
}

// Moves the focus one place along the chain and does not wrap at the ends. With a folded first
// group, Down on its header goes straight to the second header, and Up on it does nothing.
void KeyListTab::step(QWidget *from, int direction)
{
    const QList<QWidget *> chain = focusChain();
    const qsizetype at = chain.indexOf(from);
    if (at < 0)
        return;
    const qsizetype next = at + direction;
    if (next < 0 || next >= chain.size())
        return;
    chain.at(next)->setFocus(Qt::TabFocusReason);
    // The target may lie outside the visible part of the list, and setting the focus need not
    // scroll to it.
    m_scroll->ensureWidgetVisible(chain.at(next));
}

bool KeyListTab::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    // The filter is installed on headers and entries alone, both of them push buttons, so the cast
    // succeeds.
    auto *button = qobject_cast<QPushButton *>(watched);
    switch (static_cast<QKeyEvent *>(event)->key()) {
    case Qt::Key_Up:
    case Qt::Key_Left:
        step(button, -1);
        // The key is consumed even at an end of the chain, so the button's own arrow handling does
        // not move the focus elsewhere.
        return true;
    case Qt::Key_Down:
    case Qt::Key_Right:
        step(button, 1);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // On a header this folds or unfolds the group; on an entry it assigns the function.
        button->click();
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

} // namespace zt
