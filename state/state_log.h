// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>

namespace zt {
// Declares lcState, so that each including source logs to one category.
Q_DECLARE_LOGGING_CATEGORY(lcState)
}
