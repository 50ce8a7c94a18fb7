#pragma once

#include <QLoggingCategory>

namespace zt {
Q_DECLARE_LOGGING_CATEGORY(lcOta)
} // namespace zt
