// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "focus/foreground_watcher.h"

// The watchers of the systems that cannot share one header with the others (their system
// headers stay in their own source files); ForegroundWatcher::create() picks one.
namespace zt {

#if defined(Q_OS_WIN)
std::unique_ptr<ForegroundWatcher> createWindowsWatcher(QObject *parent);
#elif defined(Q_OS_MACOS)
std::unique_ptr<ForegroundWatcher> createMacWatcher(QObject *parent);
#endif

} // namespace zt
