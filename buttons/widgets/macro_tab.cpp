#include "buttons/widgets/macro_tab.h"

namespace zt {

MacroTab::MacroTab(const PanelContext &context, QWidget *parent)
    : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("macroTab"));
}

} // namespace zt
