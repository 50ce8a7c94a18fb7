// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "buttons/key_vocabulary.h"
#include "panels/buttons/key_list_tab.h"
#include "ui/device_panels.h"

#include <QFrame>

class QTabWidget;

namespace zt {

class LanguageService;
class MacroTab;

/// The assignment box beside the mouse picture: four tabs (System, Keyboard, Instruction,
/// Macro) with the functions a selected button can be given. Made afresh each time a slot is
/// selected, so that it opens on the System tab with every group unfolded.
class AssignmentBox : public QFrame
{
    Q_OBJECT
public:
    /// The box over the page's panel context; `vocabulary` gives the three function lists.
    AssignmentBox(const PanelContext &context, const KeyVocabulary &vocabulary,
                  QWidget *parent = nullptr);

    /// Shows every text in the current language.
    void retranslate();

signals:
    /// An entry of one of the three lists was clicked (or Enter pressed on it).
    void entryClicked(zt::KeyListTab *list, const zt::KeyEntry &entry, int group, int position);

private:
    LanguageService *m_language;
    QTabWidget *m_tabs = nullptr;
    QList<KeyListTab *> m_lists;
    MacroTab *m_macroTab = nullptr;
};

} // namespace zt
