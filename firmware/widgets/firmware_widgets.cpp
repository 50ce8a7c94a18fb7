/*
 * Binds the mouse settings tab to a factory that builds a new OthersTab from the context passed
 * in.
 */
#include "firmware/widgets/firmware_widgets.h"

#include "firmware/widgets/others_tab.h"
#include "ui/device_panels.h"

namespace zt {

void registerFirmwareWidgets(DevicePanels &panels)
{
    panels.setTabPanel(TabKey::MouseSetting, [](const PanelContext &context) -> QWidget * {
        return new OthersTab(context);
    });
}

} // namespace zt
