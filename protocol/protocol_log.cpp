// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/protocol_log.h"

namespace zt {
// Defines the logging category that the protocol code's messages go through.
Q_LOGGING_CATEGORY(lcProtocol, "zt.protocol")
}
