// SPDX-License-Identifier: GPL-3.0-or-later
#include "panels/panels.h"

#include "panels/buttons/assignment_panel.h"
#include "panels/dpi/dpi_panel.h"
#include "panels/others/others_tab.h"
#include "panels/performance/performance_panel.h"
#include "panels/profiles/profile_list.h"

namespace zt {

// Registering builds nothing for the performance tab: its call only hands over a function that
// creates the widget once called with a PanelContext.
void registerPanels(DevicePanels &panels)
{
    registerAssignmentPanel(panels);
    registerDpiPanel(panels);
    registerPerformancePanel(panels);
    registerOthersTab(panels);
    registerProfileList(panels);
}

} // namespace zt
