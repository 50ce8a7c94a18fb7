// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <array>
#include <optional>

namespace zt {

/// The device page's four tabs, in their order.
enum class TabKey
{
    MouseKey,
    MouseDpi,
    MouseConfig,
    MouseSetting
};

/// Every tab, in the order the tab row shows them.
inline constexpr std::array<TabKey, 4> TAB_KEYS{TabKey::MouseKey, TabKey::MouseDpi,
                                                TabKey::MouseConfig, TabKey::MouseSetting};

/// The text the store's `currentTab` holds once the tab was clicked ("mousekey", "mousedpi",
/// "mouseconfig", "mousesetting").
QString tabKeyName(TabKey key);
/// The tab of such a text; nothing for any other text (the store starts with "home").
std::optional<TabKey> tabKeyFromName(const QString &name);

} // namespace zt
