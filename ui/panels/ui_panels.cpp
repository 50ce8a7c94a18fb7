/*
 * Fills the given registry with the factories of two tab panels and the side panel. The factories
 * capture nothing and take the store, the language and the parent from the context they are called
 * with, so they depend on no particular page.
 */
#include "ui/panels/ui_panels.h"

#include "ui/device_panels.h"
#include "ui/page_document.h"
#include "ui/panels/dpi_panel.h"
#include "ui/panels/performance_panel.h"
#include "ui/panels/profile_list.h"

namespace zt {

void registerUiPanels(DevicePanels &panels)
{
    panels.setTabPanel(TabKey::MouseDpi, [](const PanelContext &context) -> QWidget * {
        return new DpiPanel(context.store, context.document->language(), context.page);
    });
    panels.setTabPanel(TabKey::MouseConfig, [](const PanelContext &context) -> QWidget * {
        return new PerformancePanel(context.store, context.document->language(), context.page);
    });
    panels.setSidePanel([](const PanelContext &context) -> QWidget * {
        return new ProfileList(context, context.page);
    });
}

} // namespace zt
