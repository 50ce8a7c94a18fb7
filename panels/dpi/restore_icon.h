// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QIcon>

namespace zt {

/// The restore button's circular-arrows icon, drawn in `color` at `size` device-independent
/// pixels, sharp at 100 % and 200 %.
QIcon restoreIcon(const QColor &color, int size);

} // namespace zt
