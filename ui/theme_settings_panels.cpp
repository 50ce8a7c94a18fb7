// The style rules of the DPI panel, the performance panel and the configuration list, by object
// name.

#include "ui/theme.h"

namespace zt {

QString Theme::settingsPanelRules()
{
    return QStringLiteral(R"css(
/* DPI panel. The groups' own colours (selector, tile, fill) are the product's and drawn. */
QPushButton#dpiRestoreButton {
    min-width: 160px; min-height: 36px; max-height: 36px; padding: 0 16px;
    border: 1px solid #aaaaaa; border-radius: 8px; background: transparent;
}
QPushButton#dpiRestoreButton:hover { border-color: #FFA500; }
QAbstractButton#dpiSelector { font-size: 16px; }
QLineEdit#dpiTile {
    background: transparent; border: none; padding: 0;
    font-size: 14px; font-weight: normal;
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
)css");
}

} // namespace zt
