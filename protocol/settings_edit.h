// SPDX-License-Identifier: GPL-3.0-or-later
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

/// Applies `MEMBER=VALUE` texts to a copy of `record`: known, writable members and whole
/// numbers (decimal or 0x hexadecimal); nothing (and a message for the user in `error`) for the
/// first assignment that is not one. Checks no range: that is checkSettingsChange's rule.
std::optional<DeviceSettings> parseSettingsEdits(DeviceSettings record,
                                                 const QStringList &assignments, QString *error);

/// The first rule a change of the settings record from `current` to `next` breaks.
struct SettingsFault
{
    /// "dpiLimits" for a DPI value off the product's limits or step, else "settingRange".
    QString rule;
    /// The member, its value and what it accepts, for the user ("dpi1_value=150: ...").
    QString text;
};

/// Checks the members of `next` that differ from `current` (a value the mouse holds already
/// stays: its on-board records may hold one off the product's steps) against their ranges,
/// and the active stage against the stage count once either changes; nothing when `next`
/// keeps every rule.
std::optional<SettingsFault> checkSettingsChange(const DeviceSettings &next,
                                                 const DeviceSettings &current,
                                                 const DpiLimits &limits);

} // namespace zt
