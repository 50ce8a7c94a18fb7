// SPDX-License-Identifier: GPL-3.0-or-later
// The style rules of the Others tab and its dialogs, by object name.

#include "ui/theme.h"

namespace zt {

// Supplies the style sheet text for the cards, the update and reset dialogs and their buttons. The
// selectors tie each rule to an object name, so renaming a widget drops its styling without a
// build error. State reaches the rules through pseudo-states such as :focus and through the
// dynamic properties dimmed and accent on the card tip. Qt does not restyle a widget when a
// dynamic property changes, so code that flips one on a styled label has to polish it again.
QString Theme::othersTabRules()
{
    // Among rules of equal weight the later one wins, so their order matters. A tip both dimmed
    // and accented comes out as #FF5019, and a disabled danger button under the pointer keeps the
    // faded fill, which is #ea5e56 (234, 94, 86) at half opacity.
    return QStringLiteral(R"css(
QWidget#othersBox { border-radius: 12px; }
QFrame#othersCard { background-color: #211a31; border-radius: 12px; }
QLabel#othersCardTitle { font-size: 16px; font-weight: bold; color: #FFFFFF; }
QLabel#othersCardTip { font-size: 14px; color: #FFFFFF; }
QLabel#othersCardTip[dimmed="true"] { color: rgba(255, 255, 255, 0.5); }
QLabel#othersCardTip[accent="true"] { color: #FF5019; }
QPushButton#othersCardButton {
    color: #151515; font-size: 13px; padding: 8px 20px; min-width: 96px; border: none;
}
QPushButton#othersCardButton:disabled { color: rgba(255, 255, 255, 0.6); }
QPushButton#othersCardButton:focus { outline: none; border: 2px solid #FFFFFF; }
QLabel#upgradeTip { font-size: 12px; color: #aaaaaa; }

QDialog#updateDialog, QDialog#resetDialog { background-color: #2b2d31; }
QLabel#othersDialogTitle { font-size: 18px; font-weight: bold; color: #FFFFFF; }
QLabel#othersDialogBody { font-size: 14px; color: #FFFFFF; }
QLabel#updateNote { font-size: 12px; color: #FFA500; }
QLabel#updateProgressText { font-size: 12px; color: #F7FAFC; }
QPushButton#outlineButton {
    background: transparent; color: #F7FAFC; border: 1px solid #aaaaaa; border-radius: 8px;
    font-size: 13px; padding: 8px 20px; min-width: 96px;
}
QPushButton#outlineButton:hover, QPushButton#outlineButton:focus { border-color: #FFA500; }
QPushButton#confirmUpgradeButton {
    color: #151515; font-size: 13px; padding: 8px 20px; min-width: 96px;
    border: 2px solid transparent; /* the focus ring's room, so that the text keeps its place */
}
QPushButton#confirmUpgradeButton:focus { border: 2px solid #FFFFFF; }
QPushButton#dangerButton {
    background-color: #ea5e56; color: #151515; border: none; border-radius: 8px;
    font-size: 13px; padding: 8px 20px; min-width: 96px;
}
QPushButton#dangerButton:hover { background-color: #f07a73; }
QPushButton#dangerButton:focus { border: 2px solid #FFFFFF; }
QPushButton#dangerButton:disabled { background-color: rgba(234, 94, 86, 0.5); }
)css");
}

} // namespace zt
