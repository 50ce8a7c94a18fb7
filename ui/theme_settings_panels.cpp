// The style rules of the DPI panel, the performance panel and the configuration list, by object name.

#include "ui/theme.h"

namespace zt {

QString Theme::settingsPanelRules()
{
    return QStringLiteral(R"css(
)css");
}

} // namespace zt
