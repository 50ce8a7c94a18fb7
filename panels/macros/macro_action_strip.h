// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "buttons/macro.h"

#include <QWidget>

class QPushButton;

namespace zt {

class FlowLayout;
class LanguageService;
class MacroActionTile;

/// The macro editor's action strip: one tile per action, wrapping, and the record control
/// after the last. It applies the tiles' requests (change, delete, insert, move) to its list.
class MacroActionStrip : public QWidget
{
    Q_OBJECT
public:
    MacroActionStrip(LanguageService *language, QWidget *parent);

    const QList<MacroAction> &actions() const { return m_actions; }
    /// Shows `actions` (a new list: tiles are made afresh).
    void setActions(const QList<MacroAction> &actions);
    /// Switches the record control between "Pause" and "Record"/"Resume".
    void setRecording(bool recording);
    QPushButton *recordButton() const { return m_record; }
    /// Puts the focus on the tile at `index` (the first before it, the record control after the
    /// last).
    void focusTile(int index);
    /// Re-reads the texts in the current language.
    void retranslate();

signals:
    /// The user changed the list through a tile.
    void actionsEdited(const QList<zt::MacroAction> &actions);
    /// The record control was clicked.
    void recordClicked();

private:
    void rebuild(int focusIndex = -1);
    void addTile(const MacroAction &action);
    void edit(const QList<MacroAction> &actions, int focusIndex = -1);
    void insert(int index, MacroActionType type);
    void move(const QString &sourceId, int target);

    LanguageService *m_language;
    FlowLayout *m_flow;
    QPushButton *m_record;
    QList<MacroAction> m_actions;
    QList<MacroActionTile *> m_tiles;
    bool m_recording = false;
};

} // namespace zt
