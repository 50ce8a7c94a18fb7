// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>

namespace zt {

/// Diagnostics of the simulated mouse (the "zt.sim" category).
Q_DECLARE_LOGGING_CATEGORY(lcSim)

} // namespace zt
