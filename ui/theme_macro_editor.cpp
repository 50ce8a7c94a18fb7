// The style rules of the macro list, the new-macro wizard and the macro editor, by object name.

#include "ui/theme.h"

namespace zt {

QString Theme::macroEditorRules()
{
    return QStringLiteral(R"css(
)css");
}

} // namespace zt
