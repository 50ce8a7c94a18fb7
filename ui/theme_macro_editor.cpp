// SPDX-License-Identifier: GPL-3.0-or-later
// The style rules of the macro list, the new-macro wizard and the macro editor, by object name.

#include "ui/theme.h"

namespace zt {

QString Theme::macroEditorRules()
{
    return QStringLiteral(R"css(
#macroAssignTip { color: #aaaaaa; font-size: 13px; }
#macroCreateButton { border: 1px solid #aaaaaa; border-radius: 6px; padding: 6px; }
#macroCreateButton:hover { border-color: #FF5019; }
#macroMemoryGauge { background: #1A202C; border: 1px solid #3a3d44; border-radius: 3px;
    color: #F7FAFC; font-size: 12px; min-height: 22px; text-align: center; }
#macroMemoryGauge::chunk { background: #FF5019; border-radius: 2px; }
#macroListScroll, #macroList { background: transparent; }
#macroListRow { border-radius: 4px; }
#macroListRow:hover, #macroListRow:focus { background: rgba(55,65,81,0.7); }
#macroListName { font-size: 14px; }
#macroListEdit, #macroListDelete { background: transparent; border: none; color: #F7FAFC; }
#macroListEdit:hover, #macroListDelete:hover { color: #FF5019; }

#macroWizard { background: rgba(33,26,49,0.9); }
#macroEditor { background: rgba(0,0,0,0.9); }
#macroHeader { border-bottom: 1px solid #eeeeee; background: transparent; }
#macroSaveButton { border: 1px solid #FF5019; color: #FF5019; border-radius: 4px;
    padding: 6px 18px; background: transparent; }
#macroResetButton, #macroExitButton { border: 1px solid #aaaaaa; border-radius: 4px;
    padding: 6px 18px; background: transparent; }
#macroExitFilled { background: #FF5019; color: #151515; border: none; border-radius: 4px;
    padding: 6px 18px; }
#macroExitFilled:hover { background: #FFA500; }
#macroSaveButton:disabled, #macroResetButton:disabled, #macroExitButton:disabled {
    border-color: #4a4d55; color: #6b6f78; }
#macroExitFilled:disabled { background: #5a3427; color: #9a8f8a; }
#macroEditorMemory { color: #aaaaaa; font-size: 12px; }
#macroEditorMemory[full="true"] { color: #EA5E56; }
#macroNameLabel { font-size: 20px; font-weight: bold; }
#macroNameCount, #macroNameStepCount { color: #aaaaaa; font-size: 12px; }
#macroNameEdit { font-size: 16px; background: #2b2d31; border: 1px solid #FF5019;
    border-radius: 4px; padding: 2px 6px; selection-background-color: #FF5019; }
#macroNamePencil, #macroNameCancel, #macroNameCommit { background: transparent; border: none;
    color: #F7FAFC; font-size: 14px; }
#macroNameWarning { color: #EA5E56; font-size: 12px; }
#macroNameStepField { font-size: 30px; font-weight: bold; color: white; background: transparent;
    border: none; border-bottom: 1px solid #aaaaaa; padding: 6px; }
#macroNameStepHint { color: #aaaaaa; font-size: 14px; }
#macroModeTitle { font-size: 22px; font-weight: bold; }
#macroModeCard { background: #2b2d31; border: 1px solid #3a3d44; border-radius: 8px; }
#macroModeCard:hover, #macroModeCard:focus { border-color: #FF5019; }
#macroModeCardIcon { background: #1A202C; border: 1px solid #3a3d44; border-radius: 8px; }
#macroModeCardName { font-size: 16px; font-weight: bold; }
#macroModeCardText { color: #aaaaaa; font-size: 13px; }
#macroExitDialog { background: #2b2d31; border: 1px solid #3a3d44; border-radius: 8px; }
#macroExitTitle { font-size: 16px; font-weight: 600; color: #FFFFFF; }
#macroExitDivider { background: #3a3d44; border: none; }
#macroExitText { font-size: 14px; color: #F7FAFC; }
#macroExitSave { background: #FF5019; color: #151515; border: none; border-radius: 4px;
    padding: 6px 16px; }
#macroExitSave:hover { background: #FFA500; }
#macroExitDirectly { background: transparent; color: #FF7A4D; border: 1px solid #FF5019;
    border-radius: 4px; padding: 6px 16px; }
#macroExitDirectly:hover { color: #FFA500; border-color: #FFA500; }
#macroExitCancel { background: transparent; border: 1px solid #aaaaaa; border-radius: 4px;
    padding: 6px 16px; }
#macroExitCancel:hover { border-color: #FFA500; }
#macroResetPopup { background: #2b2d31; border: 1px solid #aaaaaa; border-radius: 6px; }
#macroResetConfirm { background: #EA5E56; color: #151515; border: none; border-radius: 4px;
    padding: 4px 14px; }
#macroResetCancel { border: 1px solid #aaaaaa; border-radius: 4px; padding: 4px 14px; }

#macroSurface, #macroStripScroll, #macroActionStrip { background: transparent; }
#macroCreateType { color: #F7FAFC; }
#macroCreateType[recording="true"] { color: #aaaaaa; }
#macroModeButton { background: #2b2d31; border: 1px solid #3a3d44; border-radius: 4px;
    font-size: 13px; }
#macroModeButton:checked { border: 2px solid #FF5019; }
#macroModeButton:disabled { border-color: #3a3d44; }
#macroStandardDelayField { background: #2b2d31; border: 1px solid #aaaaaa; border-radius: 3px;
    padding: 2px 4px; }
#macroRecordButton { background: #2b2d31; border: 1px solid #aaaaaa; border-radius: 6px;
    font-size: 14px; }
#macroRecordButton:hover { border-color: #FF5019; }
#macroRecordButton[recording="true"] { border: 2px solid #FF5019; color: #FF6633; }
#macroKeyTile { background: #2b2d31; border: 1px solid #aaaaaa; border-radius: 6px; }
#macroKeyTile:hover { border-color: #FF5019; }
#macroKeyTile[focused="true"] { border: 2px solid #FFA500; }
#macroKeyTile[capturing="true"] { border: 2px solid #FF5019; }
#macroKeyLabel { font-size: 14px; font-weight: bold; }
#macroMouseTile { background: transparent; border: none; }
#macroMouseTile[focused="true"] { border: 2px solid #FFA500; border-radius: 6px; }
#macroMouseTile[capturing="true"] { border: 2px solid #FF5019; border-radius: 6px; }
#macroDelayTile { background: transparent; border: 1px solid white; border-radius: 6px; }
#macroDelayTile:hover { border-color: #FF5019; }
#macroDelayTile[focused="true"] { border: 2px solid #FFA500; }
#macroDelayTile[editing="true"] { border: 2px solid #FF5019; }
#macroDelayLabel { font-size: 14px; font-weight: 600; }
#macroDelayField { color: #FF5019; background: transparent; border: none;
    border-bottom: 1px solid #FF5019; }
#macroPressMarker, #macroReleaseMarker { background: transparent; border: none; color: #FF5019;
    font-size: 10px; }
#macroPlusButton { background: #2b2d31; border: 1px solid #aaaaaa; border-radius: 7px;
    font-size: 11px; padding: 0; }
#macroPlusButton[open="true"] { border-color: #FF5019; color: #FF6633; }
#macroPlusButton::menu-indicator { image: none; width: 0; }
#macroDeleteBadge { background: #EA5E56; color: #151515; border: none; border-radius: 10px;
    font-size: 10px; }
)css");
}

} // namespace zt
