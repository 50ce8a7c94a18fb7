// The style rules of the button assignment panel, by object name.

#include "ui/theme.h"

namespace zt {

QString Theme::buttonPanelRules()
{
    return QStringLiteral(R"css(
)css");
}

} // namespace zt
