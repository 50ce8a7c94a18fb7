#pragma once

namespace zt {

class DevicePanels;

/// Registers the panels of this folder with the device page: the key remapping tab
/// ("mousekey") shows the button assignment panel, whose Macro tab holds the macro list.
void registerButtonWidgets(DevicePanels &panels);

} // namespace zt
