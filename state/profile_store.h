#pragma once

#include "state/profile.h"
#include "state/profile_check.h"

#include <QObject>
#include <functional>

namespace zt {

class Storage;

/// The configurations of one device, stored in Storage under "tvn_mouse_profiles_" + device
/// name as compact JSON after every change. The first is the on-board configuration.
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
    /// The earlier translations of the on-board configuration's name.
    static const QStringList &onboardNames();

    /// The configuration list, in display order.
    const QList<Profile> &profiles() const { return m_profiles; }
    /// Replaces the list and stores it.
    void setProfiles(const QList<Profile> &list);
    /// Replaces the list by what `change` makes of the current one, and stores it.
    void setProfiles(const std::function<QList<Profile>(const QList<Profile> &)> &change);
    /// Loads the list stored for `deviceName`: true when one was stored; otherwise the built-in
    /// list becomes current (and is stored under the new name). An unreadable stored text
    /// counts as nothing stored and is kept under the key + ".corrupt".
    bool initProfiles(const QString &deviceName);
    /// Appends a copy of the configuration at `sourcePosition` with `name`, not active.
    void createProfile(const QString &name, int sourcePosition);
    /// Sets the name of the configuration at `position`.
    void renameProfile(int position, const QString &name);
    /// Removes the configuration at `position`, first passing the active mark to a neighbour
    /// (the next one for position 0, else the previous one) when it holds it.
    void delProfile(int position);
    /// Marks the configuration at `position` active and every other one inactive.
    void activeProfile(int position);
    /// Puts `table` into the configuration at `position`; a position outside the list is ignored.
    void updateMouseKeys(int position, const ButtonTable &table);
    /// Puts `settings` into the configuration at `position`; a position outside the list is
    /// ignored.
    void updateMouseConfig(int position, const DeviceSettings &settings);
    /// Stores `list` under the storage name; an empty list is never stored.
    void saveProfiles(const QList<Profile> &list);
    /// Renames every configuration named by one of the earlier on-board names to
    /// "onboardConfig"; yields whether anything changed.
    bool normalizeOnboardNames();

    /// The first rule a new configuration's name breaks: a message key ("lengthNotAllowEmpty",
    /// "lengthLimit", "haveSameName") or the literal text about special characters; empty when
    /// the name is accepted.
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
        FailTypeError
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
    bool validPosition(int position) const { return position >= 0 && position < m_profiles.size(); }
    void changed();

    Storage *m_storage;
    QString m_storageName;
    QList<Profile> m_profiles;
};

} // namespace zt
