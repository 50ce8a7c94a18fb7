#include "firmware/ota_log.h"

namespace zt {
Q_LOGGING_CATEGORY(lcOta, "zt.ota")
} // namespace zt
