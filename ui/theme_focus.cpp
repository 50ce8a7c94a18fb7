// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/theme.h"

namespace zt {

QString Theme::focusRules()
{
    // The ring (FocusRing) shows the keyboard's focus; the style's own focus box, a square
    // inside the control that a click also leaves, would come on top of it.
    return QStringLiteral(R"css(
QAbstractButton, QAbstractSlider, QTabBar, QAbstractItemView { outline: none; }
QCheckBox::indicator:checked { image: url(:/zt/ui/check.svg); }
)css");
}

} // namespace zt
