// SPDX-License-Identifier: GPL-3.0-or-later
#include "focus/foreground_watcher.h"

namespace zt {

std::unique_ptr<ForegroundWatcher> ForegroundWatcher::create(QObject *parent)
{
    return std::make_unique<UnavailableWatcher>(QStringLiteral("followUnavailable"), parent);
}

} // namespace zt
