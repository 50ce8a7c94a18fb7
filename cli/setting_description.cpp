// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/setting_description.h"

#include "protocol/settings_edit.h"

namespace zt::cli {

// Compares the name with each known member in turn and words the raw value. Values are not
// validated here, and a member without a branch, such as light_mode, gives an empty string.
QString describeSetting(const QString &member, int value)
{
    // Indexed by the stored report_rate, so the order matters: 3 gives "1000 Hz", and anything
    // outside 0 to 3 gives "unknown".
    static const char *const rates[] = {"125 Hz", "250 Hz", "500 Hz", "1000 Hz"};
    if (member == QLatin1String("report_rate"))
        return value >= 0 && value < 4 ? QLatin1String(rates[value]) : QStringLiteral("unknown");
    // The stored index counts from 0 while the text counts from 1: 2 reads "stage 3 is active".
    if (member == QLatin1String("dpi_index"))
        return QStringLiteral("stage %1 is active").arg(value + 1);
    if (member == QLatin1String("dpi_count"))
        return QStringLiteral("%1 stages in use").arg(value);
    if (dpiStageOfMember(member) >= 0)
        return QStringLiteral("DPI");
    if (member == QLatin1String("scroll_flag"))
        return value == 1 ? QStringLiteral("wheel reversed") : QStringLiteral("wheel forward");
    if (member == QLatin1String("sleep_light"))
        return value == 0 ? QStringLiteral("never sleeps")
                          : QStringLiteral("sleeps after %1 min").arg(value);
    if (member == QLatin1String("wakeup_flag"))
        return value == 1 ? QStringLiteral("wakes by a click or by moving")
                          : QStringLiteral("wakes by a click");
    if (member == QLatin1String("move_light_flag"))
        return value == 1 ? QStringLiteral("backlight off while moving")
                          : QStringLiteral("backlight on while moving");
    // Tests one bit and ignores the others, so 17 reads as on and 15 as off.
    if (member == QLatin1String("sensor_flag"))
        return (value & 16) ? QStringLiteral("line correction on")
                            : QStringLiteral("line correction off");
    return {};
}

} // namespace zt::cli
