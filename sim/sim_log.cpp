// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/sim_log.h"

namespace zt {

Q_LOGGING_CATEGORY(lcSim, "zt.sim")

} // namespace zt
