#include "buttons/widgets/button_widgets.h"

#include "ui/device_panels.h"

namespace zt {

void registerButtonWidgets(DevicePanels & /*panels*/)
{
    // The button assignment panel, with its macro editor, registers here.
}

} // namespace zt
