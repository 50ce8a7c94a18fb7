// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

namespace zt {

/// The DPI limits of a product (the store's `mouseDPIInfo`) and the rules a DPI value follows
/// before it reaches the settings record: the DPI panel's and the command line's alike.
struct DpiLimits
{
    static constexpr int DefaultMin = 200;
    static constexpr int DefaultMax = 12000;
    static constexpr int DefaultStep = 50;

    int min = DefaultMin;
    int max = DefaultMax;
    int step = DefaultStep;
    /// The DPI values labelled under the slider, lowest first.
    QList<int> sliderMarks;

    /// The limits of `mouseDPIInfo`: a missing or zero `min`, `max` or `dpi_step` keeps its
    /// default; missing slider marks are made from min and max (see defaultSliderMarks).
    static DpiLimits fromInfo(const QJsonObject &mouseDPIInfo);
    /// The marks a product without its own gets: 200, 1000, ... 12000 while max is at most
    /// 12000; otherwise min, min + 4000, ... and max.
    static QList<int> defaultSliderMarks(int min, int max);

    /// The value a DPI entry commits: held within min..max, then rounded up to the next
    /// multiple of the step (counted from 0), but never above max.
    int commit(double value) const;
    /// The same for typed text; a text that is no number commits min.
    int commit(const QString &text) const;
    /// Whether the mouse may be given `value` as it is: within min..max and on a step.
    bool allows(int value) const;
};

} // namespace zt
