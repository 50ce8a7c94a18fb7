// SPDX-License-Identifier: GPL-3.0-or-later
// The style rules of the button assignment panel, by object name.

#include "ui/theme.h"

namespace zt {

QString Theme::buttonPanelRules()
{
    return QStringLiteral(R"css(
QWidget#mousePicture {
    qproperty-lineColor: #d7dee3;
    qproperty-selectedColor: #FF5019;
}
QPushButton#hotSpotLabel {
    border: 1px solid #d7dee3;
    border-radius: 8px;
    background-color: transparent;
    color: #FFFFFF;
    font-size: 14px;
    font-weight: normal;
    padding: 0 16px;
}
QPushButton#hotSpotLabel:hover { color: #FFFFFF; border-color: #d7dee3; }
QPushButton#hotSpotLabel:focus { border-color: #FFA500; }
QPushButton#hotSpotLabel[selected="true"] {
    font-weight: bold;
    border-color: #ff5019;
    background-color: rgba(221, 107, 32, 0.1);
}
QFrame#restorePopup {
    background-color: #2b2d31;
    border: 1px solid #3a3d44;
    border-radius: 6px;
}
QPushButton#restoreDefaultButton {
    border: none; border-radius: 4px; padding: 6px 4px; font-size: 13px; color: #F7FAFC;
}
QPushButton#restoreDefaultButton:hover, QPushButton#restoreDefaultButton:focus {
    background-color: rgba(255, 80, 25, 0.25); color: #FFFFFF;
}

QPushButton#resetAllButton {
    border: 1px solid #151515;
    border-radius: 8px;
    background-color: #FFFFFF;
    color: #151515;
    font-size: 14px;
    font-weight: normal;
    padding: 0 24px;
}
QPushButton#resetAllButton:hover { color: #151515; border-color: #FFA500; }
QPushButton#resetAllButton:focus { border-color: #FF5019; }
QPushButton#resetAllButton:disabled {
    background-color: rgba(255, 255, 255, 0.4);
    color: rgba(21, 21, 21, 0.4);
    border-color: rgba(21, 21, 21, 0.4);
}

QDialog#resetKeysDialog { background-color: #2b2d31; border: 1px solid #3a3d44; }
QWidget#resetKeysTitleRow { background: transparent; border-bottom: 1px solid #3a3d44; }
QLabel#resetKeysTitle { font-size: 16px; font-weight: 600; color: #FFFFFF; }
QToolButton#resetKeysClose {
    border: none; background: transparent; color: #aaaaaa; font-size: 22px; padding: 0 4px;
}
QToolButton#resetKeysClose:hover, QToolButton#resetKeysClose:focus { color: #FFFFFF; }
QLabel#resetKeysText { font-size: 14px; color: #F7FAFC; }
QPushButton#resetKeysConfirm {
    border: none; border-radius: 6px; background-color: #EA5E56; color: #151515; font-size: 14px;
    padding: 0;
}
QPushButton#resetKeysConfirm:hover { background-color: #e0574e; color: #151515; }
QPushButton#resetKeysConfirm:pressed { background-color: #c94b43; }
QPushButton#resetKeysConfirm:focus { border: 2px solid #FFFFFF; }
QPushButton#resetKeysCancel {
    border: 1px solid #d7dee3; border-radius: 6px; background: transparent; color: #FFFFFF;
    font-size: 14px; padding: 0;
}
QPushButton#resetKeysCancel:hover { color: #FFFFFF; border-color: #FFA500; }
QPushButton#resetKeysCancel:focus { border: 2px solid #FFA500; }

QFrame#assignmentBox { background-color: #2b2d31; border-radius: 12px; }
QTabWidget#assignmentTabs::pane { border: none; background: transparent; }
QTabWidget#assignmentTabs > QTabBar { background: transparent; }
QTabWidget#assignmentTabs > QTabBar::tab {
    background: transparent;
    color: #FFFFFF;
    border: none;
    border-bottom: 2px solid transparent;
    padding: 8px 4px;
    font-size: 14px;
}
QTabWidget#assignmentTabs > QTabBar::tab:hover { color: #ffa500; }
QTabWidget#assignmentTabs > QTabBar::tab:selected { color: #FF6633; border-bottom-color: #FF5019; }
QWidget#keyListTab, QWidget#keyListContent, QWidget#groupBody { background: transparent; }
QLabel#assignHint { font-size: 12px; color: #eeeeee; }

QPushButton#groupHeader {
    border: none; border-radius: 0; background: transparent; padding: 0;
    min-height: 36px; max-height: 36px;
}
QPushButton#groupHeader:focus { border-bottom: 1px solid #FFA500; }
QLabel#groupTitle { font-size: 18px; font-weight: 600; color: #FFFFFF; }

QPushButton#keyEntry {
    border: none;
    border-radius: 6px;
    background-color: transparent;
    color: #F7FAFC;
    padding: 8px;
}
QPushButton#keyEntry:hover { background-color: rgba(55, 65, 81, 0.7); color: #F7FAFC; }
QPushButton#keyEntry[highlighted="true"] { background-color: rgba(55, 65, 81, 0.9); }
QPushButton#keyEntry:focus { border: 1px solid #FFA500; }

QPushButton#commandEntry {
    border: none;
    border-radius: 6px;
    background-color: transparent;
    padding: 0;
    min-height: 44px; max-height: 44px;
}
QPushButton#commandEntry:hover, QPushButton#commandEntry[highlighted="true"] {
    background-color: rgba(55, 65, 81, 0.7);
}
QPushButton#commandEntry:focus { border: 1px solid #FFA500; }
QLabel#commandName { font-size: 13px; font-weight: 500; color: #FFFFFF; }
QLabel#commandDesc { font-size: 12px; color: #eeeeee; }
)css");
}

} // namespace zt
