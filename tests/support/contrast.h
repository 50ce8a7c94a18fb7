// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QFontInfo>
#include <cmath>

namespace zt::test {

/// The relative luminance of an opaque colour (WCAG 2).
inline double luminance(const QColor &color)
{
    const auto channel = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) +
           0.0722 * channel(color.blueF());
}

/// `top` (maybe translucent) as it shows over the opaque `bottom`.
inline QColor over(const QColor &top, const QColor &bottom)
{
    const double a = top.alphaF();
    return QColor::fromRgbF(float(top.redF() * a + bottom.redF() * (1 - a)),
                            float(top.greenF() * a + bottom.greenF() * (1 - a)),
                            float(top.blueF() * a + bottom.blueF() * (1 - a)));
}

/// The contrast ratio of text of colour `text` over the opaque `background`, 1 to 21.
inline double contrast(const QColor &text, const QColor &background)
{
    const double a = luminance(over(text, background)) + 0.05;
    const double b = luminance(background) + 0.05;
    return a > b ? a / b : b / a;
}

/// Whether text of this pixel size and weight is large text (18 pt, or 14 pt bold; 1 pt is
/// 4/3 px).
inline bool isLargeText(qreal pixelSize, int weight)
{
    return pixelSize >= 24.0 || (weight >= QFont::Bold && pixelSize >= 14.0 * 4 / 3);
}

/// The least contrast text of this size needs (AA): 4.5, or 3 for large text.
inline double requiredContrast(qreal pixelSize, int weight)
{
    return isLargeText(pixelSize, weight) ? 3.0 : 4.5;
}

} // namespace zt::test
