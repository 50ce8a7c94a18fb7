// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>

namespace zt {

/// Diagnostics of the device link (the "zt.device" category).
Q_DECLARE_LOGGING_CATEGORY(lcDevice)

} // namespace zt
