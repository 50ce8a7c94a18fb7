#pragma once

namespace zt {

class DevicePanels;

/// Registers the panels of this folder with the device page: the Others tab ("mousesetting"),
/// with the firmware version and update card and the factory reset card.
void registerFirmwareWidgets(DevicePanels &panels);

} // namespace zt
