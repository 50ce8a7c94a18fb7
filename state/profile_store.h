// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "state/operation_result.h"
#include "state/profile.h"
#include "state/profile_check.h"

#include <QObject>
#include <functional>

namespace zt {

class Storage;

/// The configurations of one device, stored in Storage under "tvn_mouse_profiles_" + device
/// name as compact JSON. The first is the on-board configuration.
///
/// Every change is one read-change-write of the list as it is on disk (the other program may
/// have changed it since it was shown), and the list written becomes the current one. Each
/// configuration gets an identity (Profile::id) when it is first stored.
/// Positions name the configurations of the current list, the one the user saw. The list
/// follows changes that another program makes to the stored list (profilesChanged).
class ProfileStore : public QObject
{
    Q_OBJECT
public:
    static constexpr int MaxProfiles = 6;
    static constexpr int MaxNameLength = 20;

    explicit ProfileStore(Storage *storage, QObject *parent = nullptr);

    /// The key prefix of the stored lists.
    static QString storageKeyPrefix() { return QStringLiteral("tvn_mouse_profiles_"); }
    /// The list used when nothing is stored for a device: the on-board configuration alone.
    static QList<Profile> builtInProfiles();
    /// The identity of the built-in list's configuration.
    static QString builtInId() { return QStringLiteral("onboard"); }
    /// The position of the configuration with identity `id` in `list`; -1 when none has it.
    static int find(const QList<Profile> &list, const QString &id);
    /// The position of the configuration in use in `list` (the first when none is marked); -1
    /// for an empty list.
    static int activePosition(const QList<Profile> &list);
    /// The earlier translations of the on-board configuration's name.
    static const QStringList &onboardNames();

    /// The configuration list, in display order.
    const QList<Profile> &profiles() const { return m_profiles; }
    /// Whether a change is stored while nothing is stored for the device yet.
    enum class WhenNothingStored
    {
        Store,       ///< the change is the first real change: the list is stored
        KeepInMemory ///< only the list in memory changes (the session's read of the mouse)
    };
    /// What a change makes of the list on disk: done to store `onDisk` as changed, or the
    /// refusal, which leaves the store as it is.
    using ListChange = std::function<OperationResult(QList<Profile> &onDisk)>;

    /// One read-change-write of the stored list: `change` gets the list as it is on disk (the
    /// list in memory when nothing is stored; an unreadable text there is kept aside in the
    /// same write); the list written becomes the current one. Nothing is written when the list
    /// stays as it was; an empty list is never stored. NotStored when the store refuses.
    OperationResult changeProfiles(const ListChange &change,
                                   WhenNothingStored when = WhenNothingStored::Store);
    /// Loads the list stored for `deviceName`: true when one was stored; otherwise the built-in
    /// list becomes current, held in memory until the first real change stores it. An
    /// unreadable stored text counts as nothing stored and is kept under the key + ".corrupt".
    bool initProfiles(const QString &deviceName);
    /// Appends a copy of the configuration at `sourcePosition` with `name`, not active, to the
    /// list on disk; the position it got is in the result. Refused (rule "maxLimit", or "name"
    /// with "haveSameName") when the list on disk is full or holds the name.
    OperationResult createProfile(const QString &name, int sourcePosition);
    /// Sets the name of the configuration at `position`; refused (rule "name", "isHave") when
    /// another configuration on disk has it.
    OperationResult renameProfile(int position, const QString &name);
    /// Removes the configuration at `position`, first passing the active mark to a neighbour
    /// (the next one for position 0, else the previous one) when it holds it.
    OperationResult delProfile(int position);
    /// Marks the configuration at `position` active and every other one inactive.
    OperationResult activeProfile(int position);
    /// Applies `edit` to the configuration at `position`; a position outside the list, or a
    /// configuration no longer on disk, is ignored (rule "noSuchPosition").
    OperationResult updateProfile(int position, const std::function<void(Profile &)> &edit,
                                  WhenNothingStored when = WhenNothingStored::Store);
    /// Puts `table` into the configuration at `position`; a position outside the list is ignored.
    OperationResult updateMouseKeys(int position, const ButtonTable &table,
                                    WhenNothingStored when = WhenNothingStored::Store);
    /// Puts `settings` into the configuration at `position`; a position outside the list is
    /// ignored.
    OperationResult updateMouseConfig(int position, const DeviceSettings &settings,
                                      WhenNothingStored when = WhenNothingStored::Store);
    /// Links `application` (LinkedApplication::accepted) to the configuration at `position`,
    /// taking it from any other configuration in the same write. Refused: rule "application"
    /// (the reason's key from LinkedApplication::accepted) for a text no rule can hold,
    /// "maxApplications" when the configuration links Profile::MaxApplications already,
    /// "noSuchPosition".
    OperationResult linkApplication(int position, const QString &application);
    /// Removes every link of `application` (LinkedApplication::sameAs); refused with rule
    /// "noSuchApplication" ("applicationNotLinked") when no configuration links it.
    OperationResult unlinkApplication(const QString &application);
    /// Makes the configuration at `position` the one used for an application without a link;
    /// -1 makes the configuration in use stay instead. Refused ("noSuchPosition") outside the
    /// list.
    OperationResult setFollowDefault(int position);
    /// The position that `front` asks for in `list`: the configuration linking it, else the
    /// default one (followDefault), else -1 (the configuration in use stays).
    static int followPosition(const QList<Profile> &list, const ForegroundApplication &front);
    /// The position in `list` of the configuration linking `application`; -1 when none does.
    static int linkedPosition(const QList<Profile> &list, const QString &application);

    /// Renames every configuration named by one of the earlier on-board names to
    /// "onboardConfig"; yields whether anything changed.
    bool normalizeOnboardNames();
    /// Where the configuration at `position` of the current list is in `onDisk`: the one with
    /// its identity; in a list stored without identities, at the same position when the name
    /// there is its name, else the one with its name (names are unique); -1 when it is gone.
    int locate(const QList<Profile> &onDisk, int position) const;

    /// The first rule a new configuration's name breaks: a message key ("lengthNotAllowEmpty",
    /// "lengthLimit", "nameNoSpecial", "haveSameName"); empty when the name is accepted.
    QString createNameError(const QString &name) const;
    /// The first rule a new name for the configuration at `position` breaks ("isHave",
    /// "lengthLimit"); empty when accepted.
    QString renameNameError(int position, const QString &name) const;
    /// The configuration file of the configuration at `position`: an object with deviceModel
    /// and profileData, two-space indented, without a trailing line break. Empty when the
    /// position is outside the list.
    QByteArray exportProfile(int position, const QString &deviceModel) const;

    /// How an import ended.
    enum class ImportResult
    {
        Imported,
        EmptyFile,
        ErrorType,
        MaxLimit,
        FailTypeError,
        NotStored ///< the store refused the write; `reason` says why
    };
    /// Imports a configuration file's text: checks it (nesting, members, `rules`, the name
    /// rules) and appends its configuration, inactive, under its name or the first free
    /// "name(n)", once its stored list and its export are known to read back. `importedName`
    /// receives the name it got; `reason` says, for FailTypeError, what is wrong with the text;
    /// `warnings` receives the values taken though the product's panels would not set them.
    ImportResult importProfile(const QByteArray &text, QString *importedName = nullptr,
                               QString *reason = nullptr, const ImportRules &rules = {},
                               QStringList *warnings = nullptr);
    /// The largest configuration file an import reads.
    static constexpr qsizetype MaxImportSize = 1024 * 1024;

    /// The device name given to initProfiles.
    QString storageName() const { return m_storageName; }
    QString storageKey() const { return storageKeyPrefix() + m_storageName; }

signals:
    void profilesChanged();

private:
    /// Appends `profile` to the list on disk; refused ("maxLimit") when it is full.
    OperationResult appendProfile(const Profile &profile);
    bool validPosition(int position) const { return position >= 0 && position < m_profiles.size(); }
    struct StoredList;
    static StoredList parseStored(const std::optional<QString> &text);
    QList<Profile> unstoredList() const;
    void assign(const QList<Profile> &list);
    void followDisk(const QStringList &keys);
    void load();

    Storage *m_storage;
    QString m_storageName;
    QList<Profile> m_profiles;
    bool m_stored = false;
};

} // namespace zt
