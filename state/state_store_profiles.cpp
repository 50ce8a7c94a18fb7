// The configuration operations of the state store: the list's rules (limit, names, the
// on-board and the active configuration), switching, import and export.

#include "i18n/language_service.h"
#include "protocol/mouse_device.h"
#include "state/state_store.h"

namespace zt {

namespace {

ProfileChange outcome(ProfileChange::Outcome kind, int position, const QString &key = {})
{
    return {kind, key, position, {}};
}

/// The position of the configuration named `name` in `list`, or that of the active one.
int positionOf(const QList<Profile> &list, const QString &name)
{
    int active = 0;
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i).name == name)
            return i;
        if (list.at(i).active)
            active = i;
    }
    return active;
}

} // namespace

bool StateStore::canAddProfile() const
{
    return m_profile.profiles().size() < ProfileStore::MaxProfiles;
}

ProfileChange StateStore::createProfile(const QString &name)
{
    using Outcome = ProfileChange::Outcome;
    if (!canAddProfile())
        return outcome(Outcome::MaxLimit, -1, QStringLiteral("maxLimit"));
    if (const QString rule = m_profile.createNameError(name); !rule.isEmpty())
        return outcome(Outcome::NameRefused, -1, rule);
    return m_profile.createProfile(name, m_profileIndex);
}

ProfileChange StateStore::renameProfile(int position, const QString &name)
{
    using Outcome = ProfileChange::Outcome;
    if (position < 0 || position >= m_profile.profiles().size())
        return outcome(Outcome::NoSuchPosition, position);
    if (position == 0)
        return outcome(Outcome::OnBoard, position);
    if (const QString rule = m_profile.renameNameError(position, name); !rule.isEmpty())
        return outcome(Outcome::NameRefused, position, rule);
    return m_profile.renameProfile(position, name);
}

ProfileChange StateStore::deleteProfile(int position)
{
    using Outcome = ProfileChange::Outcome;
    const QList<Profile> &list = m_profile.profiles();
    if (position < 0 || position >= list.size())
        return outcome(Outcome::NoSuchPosition, position);
    if (position == 0)
        return outcome(Outcome::OnBoard, position);
    if (list.at(position).active)
        return outcome(Outcome::InUse, position, QStringLiteral("noAllowDel"));
    const QString edited = m_profileIndex >= 0 && m_profileIndex < list.size()
                               ? list.at(m_profileIndex).name
                               : QString();
    const ProfileChange deleted = m_profile.delProfile(position);
    if (!deleted.ok())
        return deleted;
    // The configuration edited keeps its edits; when it is the one deleted, its edits had
    // nowhere to go, and the configuration in use takes them.
    setProfileIndex(positionOf(m_profile.profiles(), edited));
    return outcome(Outcome::Done, position);
}

ProfileChange StateStore::checkSwitchProfile(int position) const
{
    using Outcome = ProfileChange::Outcome;
    if (position < 0 || position >= m_profile.profiles().size())
        return outcome(Outcome::NoSuchPosition, position);
    if (m_profile.profiles().at(position).active)
        return outcome(Outcome::AlreadyActive, position);
    return outcome(Outcome::Done, position);
}

QCoro::Task<ProfileChange> StateStore::switchProfile(int position)
{
    const ProfileChange check = checkSwitchProfile(position);
    if (!check.ok())
        co_return check;
    const ProfileChange stored = m_profile.activeProfile(position);
    if (!stored.ok())
        co_return stored;
    // The configuration as it is on disk now, which another program may have changed.
    const Profile profile = m_profile.profiles().at(stored.position);
    setProfileIndex(stored.position);
    auto loading = loadCustomProfile(profile);
    co_await loading;
    co_return stored;
}

QCoro::Task<> StateStore::loadCustomProfile(Profile profile)
{
    setMouseConfigInfo(profile.defaultConfig);
    setMouseKeys(profile.mouseKeys);
    setDpiSyncData(true);
    if (!m_connectedMouse)
        co_return;
    // Both writes enter the queue now, table first; the queue keeps that order.
    QCoro::Task<WriteResult> keys = m_connectedMouse->setMouseKeys(profile.mouseKeys);
    QCoro::Task<WriteResult> config = m_connectedMouse->setMouseConfigData(profile.defaultConfig);
    co_await keys;
    co_await config;
}

ProfileStore::ImportResult StateStore::importProfile(const QByteArray &text, QString *importedName,
                                                     QString *reason, QStringList *warnings)
{
    const ImportRules rules{m_deviceName, DpiLimits::fromInfo(m_mouseDPIInfo), m_language};
    return m_profile.importProfile(text, importedName, reason, rules, warnings);
}

QByteArray StateStore::exportProfile(int position) const
{
    return m_profile.exportProfile(position, m_deviceName);
}

QString StateStore::profileDisplayName(int position) const
{
    if (position < 0 || position >= m_profile.profiles().size())
        return {};
    const QString name = m_profile.profiles().at(position).name;
    return m_language ? m_language->display(name) : name;
}

QString StateStore::exportFileName(int position) const
{
    const QString shown = profileDisplayName(position);
    return (shown.isEmpty() ? QStringLiteral("profile") : shown) + QStringLiteral(".json");
}

bool StateStore::normalizeOnboardNames()
{
    return m_profile.normalizeOnboardNames();
}

} // namespace zt
