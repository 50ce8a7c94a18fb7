#include "ui/panels/ui_panels.h"

#include "ui/device_panels.h"

namespace zt {

void registerUiPanels(DevicePanels & /*panels*/)
{
    // The DPI panel, the performance panel and the configuration list register here.
}

} // namespace zt
