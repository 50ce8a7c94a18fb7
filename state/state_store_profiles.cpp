// The configuration operations of the state store: the list's rules (limit, names, the
// on-board and the active configuration), switching, import and export.

#include "i18n/language_service.h"
#include "protocol/mouse_device.h"
#include "state/state_store.h"

namespace zt {

namespace {

OperationResult noSuchPosition(int position)
{
    return OperationResult::refused(
        {}, QStringLiteral("noSuchPosition"),
        QStringLiteral("there is no configuration %1 in the list").arg(position), position);
}

OperationResult onBoard(const char *what)
{
    return OperationResult::refused(
        {}, QStringLiteral("onBoard"),
        QStringLiteral("the on-board configuration (0) is never %1").arg(QLatin1String(what)), 0);
}

OperationResult nameRefused(const QString &key, int position)
{
    return OperationResult::refused(key, QStringLiteral("name"),
                                    QStringLiteral("the name breaks the rule \"%1\"").arg(key),
                                    position);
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

OperationResult StateStore::createProfile(const QString &name)
{
    if (!canAddProfile())
        return OperationResult::refused(QStringLiteral("maxLimit"), QStringLiteral("maxLimit"),
                                        QStringLiteral("a device keeps at most %1 configurations")
                                            .arg(ProfileStore::MaxProfiles));
    if (const QString rule = m_profile.createNameError(name); !rule.isEmpty())
        return nameRefused(rule, -1);
    return m_profile.createProfile(name, m_profileIndex);
}

OperationResult StateStore::renameProfile(int position, const QString &name)
{
    if (position < 0 || position >= m_profile.profiles().size())
        return noSuchPosition(position);
    if (position == 0)
        return onBoard("renamed");
    if (const QString rule = m_profile.renameNameError(position, name); !rule.isEmpty())
        return nameRefused(rule, position);
    return m_profile.renameProfile(position, name);
}

OperationResult StateStore::deleteProfile(int position)
{
    const QList<Profile> &list = m_profile.profiles();
    if (position < 0 || position >= list.size())
        return noSuchPosition(position);
    if (position == 0)
        return onBoard("deleted");
    if (list.at(position).active)
        return OperationResult::refused(QStringLiteral("noAllowDel"), QStringLiteral("inUse"),
                                        QStringLiteral("the configuration in use is never "
                                                       "deleted"),
                                        position);
    const QString edited = m_profileIndex >= 0 && m_profileIndex < list.size()
                               ? list.at(m_profileIndex).name
                               : QString();
    const OperationResult deleted = m_profile.delProfile(position);
    if (!deleted.ok())
        return deleted;
    // The configuration edited keeps its edits; when it is the one deleted, its edits had
    // nowhere to go, and the configuration in use takes them.
    setProfileIndex(positionOf(m_profile.profiles(), edited));
    return OperationResult::done(position);
}

OperationResult StateStore::checkSwitchProfile(int position) const
{
    if (position < 0 || position >= m_profile.profiles().size())
        return noSuchPosition(position);
    if (m_profile.profiles().at(position).active)
        return OperationResult::refused({}, QStringLiteral("alreadyActive"),
                                        QStringLiteral("the configuration is in use already"),
                                        position);
    return OperationResult::done(position);
}

QCoro::Task<OperationResult> StateStore::switchProfile(int position)
{
    const OperationResult check = checkSwitchProfile(position);
    if (!check.ok())
        co_return check;
    const OperationResult stored = m_profile.activeProfile(position);
    if (!stored.ok())
        co_return stored;
    // The configuration as it is on disk now, which another program may have changed.
    const Profile profile = m_profile.profiles().at(stored.position);
    setProfileIndex(stored.position);
    auto loading = loadCustomProfile(profile);
    OperationResult loaded = co_await loading;
    loaded.position = stored.position;
    co_return loaded;
}

QCoro::Task<OperationResult> StateStore::loadCustomProfile(Profile profile)
{
    setMouseConfigInfo(profile.defaultConfig);
    setMouseKeys(profile.mouseKeys);
    setDpiSyncData(true);
    if (!m_connectedMouse)
        co_return OperationResult::done();
    // Both writes enter the queue now, table first; the queue keeps that order.
    QCoro::Task<WriteResult> keys = m_connectedMouse->setMouseKeys(profile.mouseKeys);
    QCoro::Task<WriteResult> config = m_connectedMouse->setMouseConfigData(profile.defaultConfig);
    const WriteResult keysWritten = co_await keys;
    const WriteResult configWritten = co_await config;
    if (!keysWritten)
        co_return OperationResult::notConfirmed(keysWritten, QStringLiteral("the button table"));
    if (!configWritten)
        co_return OperationResult::notConfirmed(configWritten, QStringLiteral("the settings"));
    co_return OperationResult::done();
}

OperationResult StateStore::importProfile(const QByteArray &text, QString *importedName,
                                          QStringList *warnings)
{
    using Result = ProfileStore::ImportResult;
    const ImportRules rules{m_deviceName, DpiLimits::fromInfo(m_mouseDPIInfo), m_language};
    QString reason;
    const Result result = m_profile.importProfile(text, importedName, &reason, rules, warnings);
    const auto refusal = [](const char *key, const char *rule, const QString &detail) {
        return OperationResult::refused(QLatin1String(key), QLatin1String(rule), detail);
    };
    switch (result) {
    case Result::Imported:
        return OperationResult::done(int(m_profile.profiles().size()) - 1);
    case Result::EmptyFile:
        return refusal("importFail", "emptyFile", QStringLiteral("the file is empty"));
    case Result::ErrorType:
        return refusal("errorType", "errorType",
                       QStringLiteral("no configuration file: it needs deviceModel and "
                                      "profileData"));
    case Result::MaxLimit:
        return refusal("maxLimit", "maxLimit",
                       QStringLiteral("a device keeps at most %1 configurations")
                           .arg(ProfileStore::MaxProfiles));
    case Result::FailTypeError:
        return refusal("failTypeError", "failTypeError", reason);
    case Result::NotStored:
        break;
    }
    return OperationResult::notStored(reason);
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
