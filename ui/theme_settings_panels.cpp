// SPDX-License-Identifier: GPL-3.0-or-later
// The style rules of the DPI panel, the performance panel and the configuration list, by object
// name.

#include "ui/theme.h"

namespace zt {

// Supplies one style sheet text for three areas: the DPI controls, the performance cards and the
// configuration list with its dialogs. Most selectors use an object name, while the performance
// cards and the profile dialogs are matched by a property set to true, so widgets with different
// names can share one look. The properties active, switching and error carry state from the
// widgets into the rules. A change to one of them after the widget was styled shows after the
// widget is polished again, since Qt does not follow dynamic properties by itself.
QString Theme::settingsPanelRules()
{
    // The qproperty- lines write to Qt properties of the DPI slider when it is polished, so its
    // class has to declare those names. The sleep handle is 16px on a 4px groove, hence the margin
    // of (4 - 16) / 2 = -6px above and below; a radius of 8px makes it round. For profileName, a
    // property and a pseudo-state weigh the same, so the later active rule keeps its colour over
    // hover. The selector with both active and switching outweighs either alone: such a name gets
    // #FF6633 at half opacity and stays bold through the active rule.
    return QStringLiteral(R"css(
/* DPI panel. The groups' own colours (selector, tile, fill) are the product's and drawn. */
QPushButton#dpiRestoreButton {
    min-width: 160px; min-height: 36px; max-height: 36px; padding: 0 16px;
    border: 1px solid #aaaaaa; border-radius: 8px; background: transparent;
}
QPushButton#dpiRestoreButton:hover { border-color: #FFA500; }
QAbstractButton#dpiSelector { font-size: 16px; }
QLineEdit#dpiTile {
    background: transparent; border: none; padding: 0; color: #F7FAFC;
    font-size: 14px; font-weight: normal; selection-background-color: #FF5019;
}
QLineEdit#dpiTile[active="true"] { font-size: 16px; font-weight: bold; }
QSlider#dpiSlider {
    font-size: 14px;
    qproperty-trackColor: #e0e0e0;
    qproperty-handleColor: #ffffff;
    qproperty-markColor: #ffffff;
    qproperty-fallbackColor: #0066FF;
}
QLabel#dpiSlow, QLabel#dpiFast { font-size: 14px; }
QLabel#dpiEmpty { font-size: 14px; color: rgba(247, 250, 252, 0.7); }
QLabel#dpiTips { font-size: 14px; color: rgba(247, 250, 252, 0.7); }

/* Performance panel. */
QFrame[performanceCard="true"] { background-color: #2b2d31; border-radius: 12px; }
QLabel#performanceCardTitle { font-size: 14px; font-weight: bold; color: #ffffff; }
QLabel#performanceCardTip { font-size: 13px; color: rgba(255, 255, 255, 0.7); }
QRadioButton#performanceChoice, QCheckBox#neverSleep { font-size: 13px; color: #ffffff; spacing: 8px; }
QLabel#sleepValue { font-size: 13px; color: #ffffff; }
QSlider#sleepSlider { min-height: 20px; }
QSlider#sleepSlider::groove:horizontal { height: 4px; background: #4a4d55; border-radius: 2px; }
QSlider#sleepSlider::sub-page:horizontal { background: #FF5019; border-radius: 2px; }
QSlider#sleepSlider::handle:horizontal {
    width: 16px; height: 16px; margin: -6px 0; border-radius: 8px; background: #FF5019;
}
QSlider#sleepSlider::handle:horizontal:hover { background: #FFA500; }
/* End of the DPI and performance panels' rules. */
/* Configuration list. */
QPushButton#createConfigButton, QPushButton#importConfigButton {
    padding: 0 8px; font-size: 14px; border-radius: 8px;
}
QWidget#profileRow { background: transparent; }
QWidget#profileRow[active="true"] { background-color: #2b2d31; }
QFrame#profileBar { background: transparent; border: none; }
QFrame#profileBar[active="true"] { background-color: #FF5019; }
QPushButton#profileName {
    border: none; background: transparent; text-align: left; padding: 0;
    font-size: 14px; color: #F7FAFC;
}
QPushButton#profileName:hover { color: #FFA500; }
QPushButton#profileName:focus { text-decoration: underline; }
QPushButton#profileName[active="true"] { color: #FF6633; font-weight: bold; }
QPushButton#profileName[switching="true"] { color: rgba(247, 250, 252, 0.5); }
QPushButton#profileName[active="true"][switching="true"] { color: rgba(255, 102, 51, 0.5); }
QLabel#profileLoading { font-size: 12px; color: rgba(247, 250, 252, 0.5); }
QToolButton#profileMenuButton { border: none; border-radius: 4px; background: transparent; }
QToolButton#profileMenuButton:hover, QToolButton#profileMenuButton:focus {
    background-color: rgba(255, 255, 255, 0.08);
}
QMenu#profileMenu::item:disabled { color: rgba(247, 250, 252, 0.4); background: transparent; }

QDialog[profileDialog="true"] { background-color: #2b2d31; border: 1px solid #3a3d44; }
QLabel#profileDialogTitle { font-size: 16px; font-weight: bold; color: #FFFFFF; }
QToolButton#profileDialogClose {
    border: none; background: transparent; color: #aaaaaa; font-size: 20px; padding: 0 4px;
}
QToolButton#profileDialogClose:hover, QToolButton#profileDialogClose:focus { color: #FFFFFF; }
QLabel#profileDialogTip, QLabel#profileDialogLabel { font-size: 14px; color: #eeeeee; }
QLineEdit#profileNameField { min-height: 30px; font-size: 14px; }
QLabel#profileNameCounter { font-size: 12px; color: #999999; background: transparent; }
QLabel#profileNameCounter[error="true"] { color: #ea5e56; }
QLabel#profileDialogError { font-size: 12px; color: #ea5e56; }
QLabel#profileDeleteText { font-size: 14px; color: #F7FAFC; }
QPushButton#profileDeleteConfirm {
    background-color: #ea5e56; border: none; color: #151515; font-weight: bold;
}
QPushButton#profileDeleteConfirm:hover { background-color: #f07a73; color: #151515; }
QPushButton#profileDeleteConfirm:focus { border: 1px solid #FFFFFF; }
QLabel#linkedAppsUnavailable {
    font-size: 13px; color: #F7FAFC; background-color: rgba(59, 130, 246, 0.25);
    border-radius: 6px; padding: 8px;
}
QListWidget#linkedAppsList {
    background-color: #1f2430; border: 1px solid #4a4d55; border-radius: 6px; padding: 4px;
    font-size: 14px; color: #F7FAFC; outline: none;
}
QListWidget#linkedAppsList:focus { border-color: #FF5019; }
QListWidget#linkedAppsList::item { padding: 4px; border-radius: 4px; }
QListWidget#linkedAppsList::item:selected { background-color: rgba(255, 80, 25, 0.25); color: #FFFFFF; }
QLabel#linkedAppsEmpty { font-size: 13px; color: rgba(247, 250, 252, 0.7); }
QPushButton#linkedAppsRemove:focus, QPushButton#linkedAppsAdd:focus,
QPushButton#linkedAppsChoose:focus { border: 2px solid #FF5019; }
QCheckBox#followDefaultCheck { font-size: 14px; color: #F7FAFC; spacing: 8px; }
QCheckBox#followDefaultCheck::indicator:focus { border: 2px solid #FF5019; }
/* End of the configuration list's rules. */
)css");
}

} // namespace zt
