#pragma once

namespace zt {

class DevicePanels;

/// Registers the panels of this folder with the device page: the key remapping tab
/// ("mousekey"), with the button assignment panel and the macro editor. The folder holds none
/// of them yet, so nothing is registered.
void registerButtonWidgets(DevicePanels &panels);

} // namespace zt
