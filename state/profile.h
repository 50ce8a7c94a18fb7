#pragma once

#include "buttons/button_action.h"
#include "protocol/device_settings.h"

#include <QJsonObject>
#include <QString>
#include <optional>

namespace zt {

/// One stored configuration: a named copy of the button table and the settings record.
struct Profile
{
    QString name;
    bool active = false;
    ButtonTable mouseKeys;
    DeviceSettings defaultConfig;
    /// Members of an imported configuration that this program does not use, kept as they came.
    QJsonObject extra;

    /// The stored form: name, active, mouseKeys, defaultConfig, then any other members.
    QJsonObject toJson() const;
    /// Reads a stored or imported configuration; nothing (and an error text) when it is no
    /// object, or its button table or settings record is missing or unreadable.
    static std::optional<Profile> fromJson(const QJsonValue &value, QString *error = nullptr);

    friend bool operator==(const Profile &, const Profile &) = default;
};

} // namespace zt
