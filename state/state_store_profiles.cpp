// SPDX-License-Identifier: GPL-3.0-or-later
// The configuration operations of the state store: the list's rules (limit, names, the
// on-board and the active configuration), switching, import and export.

#include "i18n/language_service.h"
#include "protocol/mouse_device.h"
#include "state/state_store.h"

#include <QUuid>

namespace zt {

namespace {

// The refused position travels in the text and in the result. The first argument is empty here,
// while refusals such as "maxLimit" pass a key.
OperationResult noSuchPosition(int position)
{
    return OperationResult::refused(
        {}, QStringLiteral("noSuchPosition"),
        QStringLiteral("there is no configuration %1 in the list").arg(position), position);
}

// The word passed in ends the sentence, so it has to be a participle: "renamed" gives "the
// on-board configuration (0) is never renamed".
OperationResult onBoard(const char *what)
{
    return OperationResult::refused(
        {}, QStringLiteral("onBoard"),
        QStringLiteral("the on-board configuration (0) is never %1").arg(QLatin1String(what)), 0);
}

// The key is the rule that the name check returned. The position is -1 for a configuration that is
// still to be created and so has no place in the list.
OperationResult nameRefused(const QString &key, int position)
{
    return OperationResult::refused(key, QStringLiteral("name"),
                                    QStringLiteral("the name breaks the rule \"%1\"").arg(key),
                                    position);
}

} // namespace

// The on-board configuration is an entry of the same list, so it counts towards the limit.
bool StateStore::canAddProfile() const
{
    return m_profile.profiles().size() < ProfileStore::MaxProfiles;
}

OperationResult StateStore::createProfile(const QString &name)
{
    // The limit comes before the name, so a full list answers "maxLimit" even when the name would
    // be refused too.
    if (!canAddProfile())
        return OperationResult::refused(QStringLiteral("maxLimit"), QStringLiteral("maxLimit"),
                                        QStringLiteral("a device keeps at most %1 configurations")
                                            .arg(ProfileStore::MaxProfiles));
    // An empty rule means that the name is accepted.
    if (const QString rule = m_profile.createNameError(name); !rule.isEmpty())
        return nameRefused(rule, -1);
    return m_profile.createProfile(name, m_profileIndex);
}

OperationResult StateStore::renameProfile(int position, const QString &name)
{
    if (position < 0 || position >= m_profile.profiles().size())
        return noSuchPosition(position);
    // Tested after the range, so position 0 of an empty list is reported as missing, not as
    // on-board.
    if (position == 0)
        return onBoard("renamed");
    if (const QString rule = m_profile.renameNameError(position, name); !rule.isEmpty())
        return nameRefused(rule, position);
    return m_profile.renameProfile(position, name);
}

OperationResult StateStore::linkApplication(int position, const QString &application)
{
    // Position 0 is accepted here, unlike in renameProfile and deleteProfile.
    if (position < 0 || position >= m_profile.profiles().size())
        return noSuchPosition(position);
    return m_profile.linkApplication(position, application);
}

OperationResult StateStore::unlinkApplication(const QString &application)
{
    return m_profile.unlinkApplication(application);
}

OperationResult StateStore::setFollowDefault(int position)
{
    // Only the upper end is tested; a negative position goes on to the profile store.
    if (position >= m_profile.profiles().size())
        return noSuchPosition(position);
    return m_profile.setFollowDefault(position);
}

OperationResult StateStore::deleteProfile(int position)
{
    // A reference, not a copy: it is read only before delProfile, which changes the list.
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
    // The configuration edited keeps its edits (followStoredProfiles finds it by identity);
    // when it is the one deleted, the configuration in use takes them.
    const OperationResult deleted = m_profile.delProfile(position);
    if (!deleted.ok())
        return deleted;
    // Names the position the deleted configuration had, so it must not be used to look that
    // configuration up afterwards.
    return OperationResult::done(position);
}

// Changes nothing, so it can be asked ahead of a switch; switchProfile starts with the same test
// and gives the same refusals.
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

// The switch is stored first and written to the mouse second. A failed write does not undo it: the
// new configuration stays active and keeps a mark, so the missing write is not forgotten.
QCoro::Task<OperationResult> StateStore::switchProfile(int position)
{
    // Lives in the coroutine's frame, so it holds across the co_await until the coroutine ends.
    const BusyGuard busy(this);
    const OperationResult check = checkSwitchProfile(position);
    if (!check.ok())
        co_return check;
    // A damaged configuration never reaches the mouse.
    if (OperationResult values = checkStoredProfile(m_profile.profiles().at(position));
        !values.ok()) {
        // checkStoredProfile sees only the record and answers with position -1, so the position is
        // filled in here.
        values.position = position;
        co_return values;
    }
    // In use from now on, marked until the mouse confirmed it; a mark left on the one before
    // may name a write that is missing, and the mouse then takes the macro memory too.
    StoredEdit edit;
    const QString mark = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const bool connected = m_connectedMouse != nullptr;
    const OperationResult stored = m_profile.changeProfiles([&](QList<Profile> &onDisk) {
        // The list on disk may differ from the one in memory, so the position is looked up again
        // before anything is changed.
        const int at = m_profile.locate(onDisk, position);
        if (at < 0)
            return OperationResult::refused({}, QStringLiteral("noSuchPosition"),
                                            QStringLiteral("the configuration is no longer in "
                                                           "the list"),
                                            position);
        // Runs over the whole list so that exactly one entry ends up active and no old mark
        // survives. With three entries and at = 2, the active flags become false, false, true.
        // Marks in flight belong to writes this store is still making, so they do not ask for all
        // parts.
        for (int i = 0; i < onDisk.size(); ++i) {
            Profile &p = onDisk[i];
            if (!p.notInMouse.isEmpty() && !m_marksInFlight.contains(p.notInMouse))
                edit.parts = AllParts;
            p.notInMouse.clear();
            p.active = (i == at);
        }
        // Has to follow the loop, which clears the mark of this entry as well.
        onDisk[at].notInMouse = mark;
        return OperationResult::done(at);
    });
    if (!stored.ok())
        co_return stored.is(OperationResult::Kind::NotStored)
            ? OperationResult::notStored(
                  QStringLiteral("nothing was changed: %1").arg(stored.detail))
            : stored;
    // An empty id stands for the configuration in use. Without this, followStoredProfiles would
    // stay on a configuration that was chosen for editing earlier.
    m_editedId.clear();
    followStoredProfiles();
    setDpiSyncData(true);
    edit.result = OperationResult::done(stored.position);
    edit.toMouse = connected;
    edit.mark = mark;
    // Added with |= so that AllParts, if the loop set it, is kept. Keys and settings are written
    // even when the mouse seems to hold them already.
    edit.parts |= KeysPart | SettingsPart;
    // Entered before the write starts, so that an edit stored meanwhile recognises the mark as
    // this store's own; writeInUse takes it out again.
    if (connected)
        m_marksInFlight.insert(mark);
    // Without a mouse this returns edit.result at once, and the mark stays in the store.
    auto writing = writeInUse(edit);
    OperationResult written = co_await writing;
    // A failed write carries no list position of its own, so the stored one is set for both
    // outcomes.
    written.position = stored.position;
    co_return written;
}

OperationResult StateStore::importProfile(const QByteArray &text, QString *importedName,
                                          QStringList *warnings)
{
    using Result = ProfileStore::ImportResult;
    // The file is judged against this device: its name, its DPI limits and the current language
    // service.
    const ImportRules rules{m_deviceName, DpiLimits::fromInfo(m_mouseDPIInfo), m_language};
    QString reason;
    const Result result = m_profile.importProfile(text, importedName, &reason, rules, warnings);
    const auto refusal = [](const char *key, const char *rule, const QString &detail) {
        return OperationResult::refused(QLatin1String(key), QLatin1String(rule), detail);
    };
    switch (result) {
    case Result::Imported:
        // The imported configuration is the last entry: with four in the list afterwards, the
        // result is position 3.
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
    // Leaves the switch for the return below, which passes on the reason the profile store gave.
    case Result::NotStored:
        break;
    }
    return OperationResult::notStored(reason);
}

QByteArray StateStore::exportProfile(int position) const
{
    return m_profile.exportProfile(position, m_deviceName);
}

// Gives an empty text for a position outside the list, which exportFileName relies on. Without a
// language service the stored name is shown as it is.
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
    // A configuration shown as "Office" gives "Office.json"; an empty name or a missing position
    // gives "profile.json".
    return (shown.isEmpty() ? QStringLiteral("profile") : shown) + QStringLiteral(".json");
}

bool StateStore::normalizeOnboardNames()
{
    return m_profile.normalizeOnboardNames();
}

} // namespace zt
