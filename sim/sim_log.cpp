#include "sim/sim_log.h"

namespace zt {

Q_LOGGING_CATEGORY(lcSim, "zt.sim")

} // namespace zt
