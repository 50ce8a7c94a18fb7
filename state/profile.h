// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "buttons/button_action.h"
#include "protocol/device_settings.h"
#include "state/linked_application.h"

#include <QByteArray>
#include <QCborArray>
#include <QCborMap>
#include <QString>
#include <optional>

namespace zt {

/// One stored configuration: a named copy of the button table and the settings record.
struct Profile
{
    /// How many members this program does not use an imported record may bring along.
    static constexpr int MaxKeptMembers = 64;

    QString name;
    bool active = false;
    /// The configuration's identity in the store, given when it is first stored and never
    /// changed: edits find their configuration by it (positions and names may change meanwhile
    /// in another program). Not part of an exported file.
    QString id;
    /// Set on the configuration in use while its values may not be in the mouse: a write of them
    /// is on its way or was not confirmed. The value names the change that set it, so that only
    /// that change's confirmation clears it. Empty when the mouse holds the configuration. Not
    /// part of an exported file.
    QString notInMouse;
    /// The applications that bring this configuration into use when they come to the front.
    /// Not part of an exported file.
    QList<LinkedApplication> applications;
    /// Whether this is the configuration used when an application without a link comes to the
    /// front; when none is, the configuration in use stays. Not part of an exported file.
    bool followDefault = false;
    ButtonTable mouseKeys;
    DeviceSettings defaultConfig;
    /// Members of an imported configuration that this program does not use, kept as they came
    /// and in their order.
    QCborMap extra;

    /// How many applications one configuration links at most.
    static constexpr int MaxApplications = 64;

    /// The stored form: name, active, id, notInMouse, applications, followDefault (each when
    /// set), mouseKeys, defaultConfig, then the kept members.
    QCborMap toOrdered() const;
    /// The form of a configuration file: the stored form without the store's own members (id,
    /// notInMouse, applications, followDefault).
    QCborMap toExported() const;
    /// Forgets the store's own members, for a copy that becomes another configuration.
    void clearStoreMembers();
    /// The stored form as a JSON object (whose members Qt sorts by name).
    QJsonObject toJson() const { return toOrdered().toJsonObject(); }
    /// Reads a stored or imported configuration; nothing (and an error text naming the member,
    /// as in "mouseKeys[3].type: ...") when it is no object, or its button table or settings
    /// record is missing or unreadable.
    static std::optional<Profile> fromOrdered(const QCborValue &value, QString *error = nullptr);
    /// The same for a JSON value.
    static std::optional<Profile> fromJson(const QJsonValue &value, QString *error = nullptr)
    {
        return fromOrdered(QCborValue::fromJsonValue(value), error);
    }

    /// The first record (this one, a button, the settings record) that keeps more than
    /// MaxKeptMembers members of other programs, as ": ..." or ".defaultConfig: ..."; empty
    /// when none does.
    QString keptMembersError() const;

    friend bool operator==(const Profile &, const Profile &) = default;
};

/// A configuration list in its stored form.
QCborArray profileListToOrdered(const QList<Profile> &list);
/// The stored text of a list: compact JSON, members in stored order.
QByteArray profileListToText(const QList<Profile> &list);
/// Reads a stored list; nothing (and an error text) when any configuration is unreadable.
std::optional<QList<Profile>> profileListFromOrdered(const QCborValue &value,
                                                     QString *error = nullptr);
/// Reads a stored text; nothing (and an error text) when it is no JSON, nests deeper than
/// OrderedJson::MaxDepth or holds an unreadable configuration.
std::optional<QList<Profile>> profileListFromText(const QByteArray &text, QString *error = nullptr);
/// Whether the stored text of `list` reads back as `list` (stored, parsed, compared); a list
/// that does not must never be stored, or the next start would lose every configuration.
/// `error` says why not.
bool profileListReadsBack(const QList<Profile> &list, QString *error = nullptr);

} // namespace zt
