// SPDX-License-Identifier: GPL-3.0-or-later
#include "panels/macros/macro_action_strip.h"

#include "i18n/language_service.h"
#include "panels/macros/macro_action_tile.h"
#include "ui/flow_layout.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

namespace zt {

// Shows a macro's actions as a row of tiles that ends with the record button, and turns the tiles'
// signals into edits of the action list. m_actions and m_tiles run in parallel: a tile's index in
// one is its action's index in the other. Each user edit changes a copy of the list and passes it
// to edit, which stores it, rebuilds the tiles and emits actionsEdited. setActions takes a list
// from outside and emits nothing.
MacroActionStrip::MacroActionStrip(LanguageService *language, QWidget *parent)
    : QWidget(parent), m_language(language), m_flow(new FlowLayout(this, 4))
{
    setObjectName(QStringLiteral("macroActionStrip"));
    m_record = new QPushButton(this);
    m_record->setObjectName(QStringLiteral("macroRecordButton"));
    m_record->setFixedSize(140, 56);
    connect(m_record, &QPushButton::clicked, this, &MacroActionStrip::recordClicked);
    m_flow->addWidget(m_record);
    retranslate();
}

void MacroActionStrip::setActions(const QList<MacroAction> &actions)
{
    // The recorder only ever appends: keeping the tiles already shown keeps the strip's cost
    // per recorded event flat however long the macro grows.
    const bool extends = actions.size() >= m_actions.size() &&
                         std::equal(m_actions.cbegin(), m_actions.cend(), actions.cbegin());
    // With [A, B] shown, [A, B, C] only adds a tile for C, while [A, C] or a shorter list rebuilds
    // the strip. The size test also keeps std::equal from reading past the new list.
    if (!extends) {
        m_actions = actions;
        rebuild();
        return;
    }
    const qsizetype shown = m_actions.size();
    m_actions = actions;
    // The flow appends, so the button is taken out and added again to stay behind the new tiles.
    m_flow->removeWidget(m_record);
    for (qsizetype i = shown; i < m_actions.size(); ++i)
        addTile(m_actions.at(i));
    m_flow->addWidget(m_record);
    if (shown == 0)
        retranslate(); // "Record" becomes "Resume"
}

void MacroActionStrip::setRecording(bool recording)
{
    m_recording = recording;
    for (MacroActionTile *tile : std::as_const(m_tiles))
        tile->setEnabled(!recording);
    retranslate();
}

void MacroActionStrip::retranslate()
{
    const char *key = m_recording           ? "stopRecording"
                      : m_actions.isEmpty() ? "startRecording"
                                            : "continueRecording";
    m_record->setText((m_recording ? QStringLiteral("■  ") : QStringLiteral("●  ")) +
                      m_language->t(QString::fromLatin1(key)));
    m_record->setProperty("recording", m_recording);
    m_record->setAccessibleName(m_language->t(QString::fromLatin1(key)));
}

void MacroActionStrip::rebuild(int focusIndex)
{
    for (MacroActionTile *tile : std::as_const(m_tiles)) {
        m_flow->removeWidget(tile);
        // The removal handler gets here while the tile is still emitting its signal, so the tile
        // must outlive this call. It leaves m_tiles at once, and indexOf no longer finds it.
        tile->deleteLater();
    }
    m_tiles.clear();
    m_flow->removeWidget(m_record);
    for (const MacroAction &action : std::as_const(m_actions))
        addTile(action);
    m_flow->addWidget(m_record);
    retranslate();
    // Comes last because the index refers to the new tiles; an index outside the list opens no
    // editor.
    if (focusIndex >= 0 && focusIndex < m_tiles.size())
        m_tiles.at(focusIndex)->startEditing();
}

void MacroActionStrip::addTile(const MacroAction &action)
{
    auto *tile = new MacroActionTile(action, m_language, this);
    // Tiles added during a recording start disabled like the others; setRecording enables them
    // when it ends.
    tile->setEnabled(!m_recording);
    connect(tile, &MacroActionTile::actionChanged, this, [this, tile](const MacroAction &a) {
        // The index is looked up when the signal arrives, since insertions and moves make one
        // stored at creation stale.
        const int at = int(m_tiles.indexOf(tile));
        if (at < 0)
            return;
        QList<MacroAction> list = m_actions;
        list[at] = a;
        // A change made from the keyboard leaves the focus where it was.
        const bool hadFocus = tile->hasFocus() || tile->isAncestorOf(QApplication::focusWidget());
        // Tiles go only after the signal returns: the sender is still on the stack.
        QTimer::singleShot(0, this, [this, list, at, hadFocus] {
            edit(list);
            if (hadFocus)
                focusTile(at);
        });
    });
    connect(tile, &MacroActionTile::removeRequested, this, [this, tile] {
        const int at = int(m_tiles.indexOf(tile));
        const bool hadFocus = tile->hasFocus();
        QList<MacroAction> list = m_actions;
        list.removeAt(at);
        edit(list);
        // After the removal the same index names the next tile. Removing the last of three asks
        // for index 2 of two tiles, which focusTile turns into the record button.
        if (hadFocus) // Delete from the keyboard: the next tile takes the focus
            focusTile(at);
    });
    connect(tile, &MacroActionTile::stepRequested, this,
            [this, tile](int step) { focusTile(int(m_tiles.indexOf(tile)) + step); });
    connect(tile, &MacroActionTile::insertRequested, this,
            [this, tile](bool after, MacroActionType type) {
                // For the tile at index 2, "before" inserts at 2 and "after" at 3.
                insert(int(m_tiles.indexOf(tile)) + (after ? 1 : 0), type);
            });
    connect(tile, &MacroActionTile::tileDropped, this,
            [this, tile](const QString &id) { move(id, int(m_tiles.indexOf(tile))); });
    m_flow->addWidget(tile);
    tile->show();
    m_tiles.append(tile);
}

// Stepping past the last tile reaches the record button; stepping back from the first stays on it,
// as -1 is raised to 0.
void MacroActionStrip::focusTile(int index)
{
    if (index >= m_tiles.size() || m_tiles.isEmpty())
        m_record->setFocus(Qt::TabFocusReason);
    else
        m_tiles.at(std::max(index, 0))->setFocus(Qt::TabFocusReason);
}

void MacroActionStrip::edit(const QList<MacroAction> &actions, int focusIndex)
{
    m_actions = actions;
    rebuild(focusIndex);
    // Emitted once list and tiles agree. If a receiver hands the same list back through
    // setActions, it counts as an extension by nothing, and the tiles and an open editor survive.
    emit actionsEdited(m_actions);
}

void MacroActionStrip::insert(int index, MacroActionType type)
{
    MacroAction a;
    switch (type) {
    case MacroActionType::MouseButton:
        a = MacroAction::mouseButton(0, true);
        // Clears the button given to the factory, so the new action starts with none chosen; a new
        // key likewise starts with an empty name.
        a.button.reset();
        break;
    case MacroActionType::Key:
        a = MacroAction::key(QString(), true);
        break;
    case MacroActionType::Delay:
        a = MacroAction::pause(0, true);
        break;
    }
    QList<MacroAction> list = m_actions;
    list.insert(index, a);
    // Passing the index opens the new tile for editing right after the rebuild.
    edit(list, index);
}

// The dragged action ends up at the target's old index: in [A, B, C], A dropped on C gives [B, C,
// A], and C dropped on A gives [C, A, B]. An id that is not in this list changes nothing and emits
// nothing.
void MacroActionStrip::move(const QString &sourceId, int target)
{
    QList<MacroAction> list = m_actions;
    const auto from = std::find_if(list.cbegin(), list.cend(),
                                   [&](const MacroAction &a) { return a.id == sourceId; });
    if (from == list.cend() || target < 0)
        return;
    list.move(from - list.cbegin(), target);
    edit(list);
}

} // namespace zt
