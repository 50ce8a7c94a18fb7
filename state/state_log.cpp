// SPDX-License-Identifier: GPL-3.0-or-later
#include "state/state_log.h"

namespace zt {
// Defines the category zt.state, which this namespace's log messages go to.
Q_LOGGING_CATEGORY(lcState, "zt.state")
}
