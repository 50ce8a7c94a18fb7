// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPixmap>

namespace zt {

/// Two links of a chain, the mark of a configuration that applications bring into use; `side`
/// in device-independent pixels, drawn for `ratio` (the screen's scale).
QPixmap chainGlyph(int side, const QColor &color, qreal ratio);
/// A window with its title bar, for an application whose own icon is not known.
QPixmap windowGlyph(int side, const QColor &color, qreal ratio);

} // namespace zt
