#pragma once

#include "protocol/device_settings.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <optional>

namespace zt::cli {

/// The DPI limits an edit is checked against: the product's, as the store holds them.
struct DpiLimits
{
    int min = 200;
    int max = 12000;
    int step = 50;

    /// The limits of the store's `mouseDPIInfo`; a missing or zero member keeps the default,
    /// as the DPI panel does.
    static DpiLimits fromInfo(const QJsonObject &info);
};

/// Applies `MEMBER=VALUE` texts to a copy of `record` and checks every value against the
/// member's range; nothing (and a message for the user in `error`) for the first bad one.
std::optional<DeviceSettings> applySettingsEdits(DeviceSettings record,
                                                 const QStringList &assignments,
                                                 const DpiLimits &limits, QString *error);

/// What a member's value means, for the plain listing ("1000 Hz", "never"); may be empty.
QString describeSetting(const QString &member, int value);

} // namespace zt::cli
