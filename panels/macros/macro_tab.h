// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "panels/macros/macro_editor.h"
#include "ui/device_panels.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace zt {

class MacroListRow;

/// The "Macro" tab of the button assignment box: the button that opens the new-macro wizard,
/// the memory the macros use, and the macro list, from which a macro is given to the selected
/// button by click or drag, edited or deleted.
class MacroTab : public QWidget
{
    Q_OBJECT
public:
    /// A tab over the page's store; the wizard and the editor open over `context.page`.
    explicit MacroTab(const PanelContext &context, QWidget *parent = nullptr);

    /// Opens the new-macro wizard over the page.
    MacroEditor *openWizard();
    /// Opens the editor of macro `position` over the page.
    MacroEditor *openEditor(int position);
    /// Gives macro `position` to the selected slot (StateStore::changeButton, waited for; an
    /// error toast when the store refuses); the left button is refused with an information
    /// toast and nothing changes.
    void assign(int position);
    /// Deletes macro `position` at once (StateStore::deleteMacro: the buttons that play it
    /// return to their factory actions, the table and the macro memory are written).
    void remove(int position);

private:
    void rebuild();
    void retranslate();
    void adopt(MacroEditor *view);
    QString t(const char *key) const;

    PanelContext m_context;
    QLabel *m_hint;
    QPushButton *m_create;
    QProgressBar *m_gauge;
    QVBoxLayout *m_list;
    QScrollArea *m_scroll = nullptr;
    QList<MacroListRow *> m_rows;
    QPointer<MacroEditor> m_view;
};

} // namespace zt
