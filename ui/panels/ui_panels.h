#pragma once

namespace zt {

class DevicePanels;

/// Registers the panels of this folder with the device page: the DPI tab ("mousedpi"), the
/// performance tab ("mouseconfig") and the side panel's configuration list.
void registerUiPanels(DevicePanels &panels);

} // namespace zt
