// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "panels/dpi/dpi_panel.h"
#include "panels/performance/performance_panel.h"
#include "panels/profiles/profile_list.h"
#include "protocol/mouse_protocol.h"
#include "sim/simulated_mouse.h"
#include "tests/support/page_fixture.h"

namespace zt::test {

/// The settings record as the simulated mouse holds it in its memory.
inline DeviceSettings received(const SimulatedMouse *mouse)
{
    // The memory is frame bytes 8 to 54 of command 15; the decoder reads an answer's body,
    // which starts at frame byte 1.
    return mouse_protocol::decodeSettings(QByteArray(7, '\0') + mouse->settingsMemory());
}

/// Puts `record` into the mouse's memory as command 15 would.
inline void store(SimulatedMouse *mouse, const DeviceSettings &record)
{
    mouse->setSettingsMemory(mouse_protocol::settingsFrame(record).mid(8, 47));
}

/// How many settings records the mouse was sent.
inline qsizetype settingsWrites(const SimulatedMouse *mouse)
{
    return mouse->receivedCommands().count(15);
}

/// The device page with this folder's panels.
inline DevicePanels settingsPanels()
{
    DevicePanels panels;
    registerDpiPanel(panels);
    registerPerformancePanel(panels);
    registerProfileList(panels);
    return panels;
}

} // namespace zt::test
