// SPDX-License-Identifier: GPL-3.0-or-later
#include "firmware/ota_log.h"

namespace zt {
Q_LOGGING_CATEGORY(lcOta, "zt.ota")
} // namespace zt
