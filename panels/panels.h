// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace zt {

class DevicePanels;

/// Registers every panel of the program with the device page: the five tabs and the side
/// panel's configuration list.
void registerPanels(DevicePanels &panels);

} // namespace zt
