// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/device_panels.h"

namespace zt {

// Keeps panel factories in an array indexed by the tab key's numeric value, so a key must be below
// TAB_KEYS.size().
void DevicePanels::setTabPanel(TabKey key, PanelFactory factory)
{
    m_tabs[static_cast<std::size_t>(key)] = std::move(factory);
}

void DevicePanels::setSidePanel(PanelFactory factory)
{
    m_side = std::move(factory);
}

const PanelFactory &DevicePanels::tabPanel(TabKey key) const
{
    return m_tabs[static_cast<std::size_t>(key)];
}

} // namespace zt
