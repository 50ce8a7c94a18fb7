#include "buttons/widgets/button_widgets.h"

#include "buttons/widgets/assignment_panel.h"
#include "ui/device_panels.h"

namespace zt {

void registerButtonWidgets(DevicePanels &panels)
{
    panels.setTabPanel(TabKey::MouseKey, [](const PanelContext &context) -> QWidget * {
        return new AssignmentPanel(context, context.page);
    });
}

} // namespace zt
