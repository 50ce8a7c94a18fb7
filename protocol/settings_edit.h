#pragma once

#include "protocol/device_settings.h"
#include "protocol/dpi_limits.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace zt {

/// The values one member of the settings record accepts.
struct SettingRange
{
    int min = 0;
    int max = 0;
    int step = 1;

    bool contains(int value) const { return value >= min && value <= max && value % step == 0; }
};

/// The range of `member`: the DPI values follow `limits`, dpi_index the `stageCount` of the
/// record; nothing for a member that is unknown or never written (dpi_flag).
std::optional<SettingRange> settingRange(const QString &member, const DpiLimits &limits,
                                         int stageCount);

/// The stage 0..5 whose value `member` names (dpi1_value .. dpi6_value), or -1.
int dpiStageOfMember(const QString &member);

/// Applies `MEMBER=VALUE` texts to a copy of `record` and checks every value against the
/// member's range, and the active stage against the stage count the record ends with; nothing
/// (and a message for the user in `error`) for the first bad one. Sends nothing.
std::optional<DeviceSettings> applySettingsEdits(DeviceSettings record,
                                                 const QStringList &assignments,
                                                 const DpiLimits &limits, QString *error);

} // namespace zt
