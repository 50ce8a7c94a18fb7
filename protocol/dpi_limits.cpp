// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/dpi_limits.h"

#include <QJsonArray>
#include <algorithm>
#include <cmath>

namespace zt {

namespace {

// Turns a product's DPI info object into limits and holds entered values to them. The struct's
// defaults stand until takePositive finds a positive integer to replace one, and slider marks are
// derived last because they depend on the final min and max. Typed text is parsed and handed to
// the numeric commit, which does the rounding; allows only tests a value.
void takePositive(const QJsonObject &info, const char *name, int &target)
{
    const int v = info.value(QLatin1String(name)).toInt(0);
    if (v > 0)
        target = v;
}

} // namespace

DpiLimits DpiLimits::fromInfo(const QJsonObject &mouseDPIInfo)
{
    DpiLimits limits;
    takePositive(mouseDPIInfo, "min", limits.min);
    takePositive(mouseDPIInfo, "max", limits.max);
    takePositive(mouseDPIInfo, "dpi_step", limits.step);
    for (const auto &mark : mouseDPIInfo.value(QLatin1String("sliderMarks")).toArray())
        limits.sliderMarks.append(mark.toInt());
    if (limits.sliderMarks.isEmpty())
        limits.sliderMarks = defaultSliderMarks(limits.min, limits.max);
    return limits;
}

QList<int> DpiLimits::defaultSliderMarks(int min, int max)
{
    QList<int> marks;
    if (max <= DefaultMax) {
        marks.append(200);
        for (int mark = 1000; mark <= DefaultMax; mark += 1000)
            marks.append(mark);
        return marks;
    }
    // For min 200 and max 26000 the count is ceil(6.45) = 7, giving 200 to 24200; max is then
    // added as the last mark.
    const int count = int(std::ceil((max - min) / 4000.0));
    for (int k = 0; k < count; ++k)
        marks.append(min + 4000 * k);
    if (marks.isEmpty() || marks.last() != max)
        marks.append(max);
    return marks;
}

int DpiLimits::commit(double value) const
{
    // NaN fails every comparison, so clamp would let it through to an undefined int conversion.
    if (std::isnan(value))
        return min;
    const double held = std::clamp(value, double(min), double(max));
    const int unit = step > 0 ? step : DefaultStep;
    // With step 50, 810 becomes 17 * 50 = 850. Rounding can pass a max that is off the step: 12010
    // gives 12050, cut back to a max of 12020.
    const double up = std::ceil(held / unit) * unit;
    return int(std::min(up, double(max)));
}

int DpiLimits::commit(const QString &text) const
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? commit(value) : min;
}

bool DpiLimits::allows(int value) const
{
    const int unit = step > 0 ? step : DefaultStep;
    return value >= min && value <= max && value % unit == 0;
}

} // namespace zt
