// The style rules of the Others tab and its dialogs, by object name.

#include "ui/theme.h"

namespace zt {

QString Theme::othersTabRules()
{
    return QStringLiteral(R"css(
)css");
}

} // namespace zt
