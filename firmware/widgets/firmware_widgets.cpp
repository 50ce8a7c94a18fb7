#include "firmware/widgets/firmware_widgets.h"

#include "ui/device_panels.h"

namespace zt {

void registerFirmwareWidgets(DevicePanels & /*panels*/)
{
    // The Others tab registers here.
}

} // namespace zt
