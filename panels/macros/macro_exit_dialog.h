// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace zt {

class LanguageService;

/// The question of leaving a macro view unsaved: the title "Prompt" over a divider, the
/// question, then "Save and exit" (filled in the accent colour), "Exit directly" (outlined in
/// it) and "Cancel". A choice ends the dialog with done(1 + its index); Escape rejects (Cancel).
/// Cancel has the initial focus, so that Enter alone neither saves nor throws anything away.
class MacroExitDialog : public QDialog
{
    Q_OBJECT
public:
    enum Choice
    {
        SaveAndExit,
        ExitDirectly,
        Cancel
    };

    MacroExitDialog(LanguageService *language, QWidget *parent);

private:
    void retranslate();

    LanguageService *m_language;
    QLabel *m_title = nullptr;
    QLabel *m_text = nullptr;
    QList<QPushButton *> m_buttons;
};

} // namespace zt
