// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/device_log.h"

namespace zt {

Q_LOGGING_CATEGORY(lcDevice, "zt.device")

} // namespace zt
