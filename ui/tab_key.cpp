// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/tab_key.h"

namespace zt {

QString tabKeyName(TabKey key)
{
    switch (key) {
    case TabKey::MouseKey:
        return QStringLiteral("mousekey");
    case TabKey::MouseDpi:
        return QStringLiteral("mousedpi");
    case TabKey::MouseConfig:
        return QStringLiteral("mouseconfig");
    case TabKey::MouseSetting:
        break;
    }
    return QStringLiteral("mousesetting");
}

std::optional<TabKey> tabKeyFromName(const QString &name)
{
    for (TabKey key : TAB_KEYS)
        if (tabKeyName(key) == name)
            return key;
    return std::nullopt;
}

} // namespace zt
