// SPDX-License-Identifier: GPL-3.0-or-later
#include "state/profile_store.h"

#include "buttons/button_table.h"
#include "i18n/language_service.h"
#include "storage/ordered_json.h"
#include "storage/storage.h"
#include "storage/stored_json.h"

#include <QCborMap>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QUuid>
#include <algorithm>

namespace zt {

namespace {

// Keeps the configurations of one device as a stored list with a copy in memory, and runs every
// edit of them. An edit is a function handed to changeProfiles, which applies it to the list on
// disk, stores the result if it differs and then brings the copy in memory up to date, emitting
// profilesChanged when that copy changes. Positions given by callers refer to the copy in memory;
// locate turns them into positions on disk, as another program may have changed the list
// meanwhile. initProfiles comes first, since it names the device and loads its list; until then
// changes on disk are ignored.
const QString OnboardName = QStringLiteral("onboardConfig");

// One row of the built-in table; the row's place in the table is its slot.
struct BuiltInButton
{
    const char *keyName;
    int type;
    int code1;
};

// The on-board configuration's table as shipped; slots 6 to 9 differ from the factory actions
// on purpose, and the mouse's own table replaces them at the first connection.
constexpr BuiltInButton BuiltInButtons[ButtonSlots::Count] = {
    {"leftButton", 32, 1}, {"rightButton", 32, 2}, {"middleButton", 32, 4},
    {"backward", 32, 8},   {"forward", 32, 16},    {"110_dpi", 33, 85},
    {"108", 33, 170},      {"109", 33, 170},       {"111_dpisubtract", 33, 170},
    {"fireKey", 33, 97},
};
// The lang text of each slot, in the same order as BuiltInButtons; from slot 5 on it equals the
// key name.
constexpr const char *BuiltInLangs[ButtonSlots::Count] = {
    "102", "104", "105", "107", "106", "110_dpi", "108", "109", "111_dpisubtract", "fireKey"};

// Null, missing, false, zero and the empty text count as nothing. An empty object or list does
// not, so an empty profileData gets past this test and is refused later for its missing members.
bool isNothing(const QCborValue &v)
{
    return v.isNull() || v.isUndefined() || v.isFalse() || (v.isInteger() && v.toInteger() == 0) ||
           (v.isDouble() && v.toDouble() == 0) || (v.isString() && v.toString().isEmpty());
}

OperationResult done(int position)
{
    return OperationResult::done(position);
}

// Carries no message key, and gives back the caller's position, since none on disk belongs to it.
OperationResult noSuchPosition(int position)
{
    return OperationResult::refused(
        {}, QStringLiteral("noSuchPosition"),
        QStringLiteral("there is no configuration %1 in the list on disk").arg(position), position);
}

// importProfile recognises this refusal by its rule name, so the name must stay the same in both
// places.
OperationResult maxLimit()
{
    return OperationResult::refused(
        QStringLiteral("maxLimit"), QStringLiteral("maxLimit"),
        QStringLiteral("a device keeps at most %1 configurations").arg(ProfileStore::MaxProfiles));
}

// Creating and renaming show different keys for the same broken rule, "name".
OperationResult nameTaken(const QString &key, int position)
{
    return OperationResult::refused(key, QStringLiteral("name"),
                                    QStringLiteral("another configuration has this name"),
                                    position);
}

/// Gives every configuration without an identity, or with one an earlier configuration has
/// (a list put together by hand), a new one.
void giveIdentities(QList<Profile> &list)
{
    QSet<QString> seen;
    for (Profile &p : list) {
        // The first holder of an identity keeps it: from "a", "" and "a" the second and third
        // configuration get new ones.
        if (p.id.isEmpty() || seen.contains(p.id))
            p.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        seen.insert(p.id);
    }
}

int nameAt(const QList<Profile> &list, const QString &name)
{
    for (int i = 0; i < list.size(); ++i)
        if (list.at(i).name == name)
            return i;
    return -1;
}

} // namespace

/// What the stored text of a list holds: a list, nothing, or an unreadable text.
struct ProfileStore::StoredList
{
    // The default makes an empty StoredList mean that nothing is stored, which changeProfiles
    // relies on when there is no storage.
    StoredJson::Parsed::State state = StoredJson::Parsed::State::Nothing;
    QList<Profile> list;
    QString reason;
};

ProfileStore::StoredList ProfileStore::parseStored(const std::optional<QString> &text)
{
    using State = StoredJson::Parsed::State;
    // This first pass only sorts the text into nothing, unreadable or a value; the list itself is
    // read again below by the reader that keeps the order of members.
    const StoredJson::Parsed parsed = StoredJson::parse(text);
    if (parsed.state != State::Value)
        return {parsed.state, {}, parsed.reason};
    QString error;
    const auto list = profileListFromText(text->toUtf8(), &error);
    // Valid JSON that is no list of configurations counts as unreadable too, so that it is kept
    // aside before something replaces it.
    if (!list)
        return {State::Unreadable, {}, error};
    // An empty list is never stored; one found counts as nothing stored.
    if (list->isEmpty())
        return {};
    return {State::Value, *list, {}};
}

// Without a storage the store still works, but its list lives in memory only.
ProfileStore::ProfileStore(Storage *storage, QObject *parent) : QObject(parent), m_storage(storage)
{
    if (m_storage)
        connect(m_storage, &Storage::itemsChangedOnDisk, this, &ProfileStore::followDisk);
}

// The list to start from when nothing is stored: a single active configuration with one record for
// each slot. index and keyValue both equal the slot, as buttonTableError demands.
QList<Profile> ProfileStore::builtInProfiles()
{
    Profile p;
    p.name = OnboardName;
    p.active = true;
    for (int i = 0; i < ButtonSlots::Count; ++i) {
        ButtonActionRecord r;
        r.index = i;
        r.keyValue = i;
        r.keyName = QString::fromUtf8(BuiltInButtons[i].keyName);
        r.lang = QString::fromUtf8(BuiltInLangs[i]);
        r.type = BuiltInButtons[i].type;
        r.code1 = BuiltInButtons[i].code1;
        p.mouseKeys.append(r);
    }
    p.defaultConfig = DeviceSettings::onBoardDefaults();
    // One identity for the list every program starts from, so that two programs that both
    // still hold it name its configuration alike.
    p.id = builtInId();
    return {p};
}

// Names that normalizeOnboardNames replaces with OnboardName. They are compared as a whole,
// including the full stop at the end of one, so a corrected spelling would no longer match.
const QStringList &ProfileStore::onboardNames()
{
    static const QStringList names{QStringLiteral("板载配置"),
                                   QStringLiteral("Встроеная конфигурация"),
                                   QStringLiteral("Konfiguracja pokładowa."),
                                   QStringLiteral("온보드 구성"),
                                   QStringLiteral("オンボード設定"),
                                   QStringLiteral("Configuration intégrée"),
                                   QStringLiteral("Configuración integrada"),
                                   QStringLiteral("Onboard configuration"),
                                   QStringLiteral("Onboard-Konfiguration")};
    return names;
}

OperationResult ProfileStore::changeProfiles(const ListChange &change, WhenNothingStored when)
{
    using State = StoredJson::Parsed::State;
    OperationResult result;
    // The list that memory takes over at the end; left empty, it leaves memory as it is.
    std::optional<QList<Profile>> current;
    bool stored = m_stored;
    const auto apply = [&](const StoredList &onDisk, StorageItems *items) {
        stored = onDisk.state == State::Value;
        // The edit works on what is on disk now, not on the copy in memory, so that a change
        // stored by another program is not overwritten.
        QList<Profile> list = stored ? onDisk.list : unstoredList();
        // Set before the edit, so that even a refused change brings memory up to date with the
        // disk.
        current = list;
        result = change(list);
        // After a refusal the edited list is dropped, so an edit may change it and still refuse
        // without a trace. An emptied list is not stored either.
        if (!result.ok() || list.isEmpty())
            return false;
        // Runs after the edit to give an appended configuration its identity, and before the
        // comparison so that a stored list without identities is written even if the edit changed
        // nothing.
        giveIdentities(list);
        // An edit without effect, such as renaming to the same name, ends well without a write.
        if (list == *current)
            return false;
        current = list;
        // The change stays in memory when there is no storage, or when nothing is stored yet and
        // the caller does not want this change to be the first to store a list.
        if (!items || (!stored && when == WhenNothingStored::KeepInMemory))
            return false;
        // A list whose text would not read back would lose every configuration at the next
        // start; it is refused instead.
        if (QString why; !profileListReadsBack(list, &why)) {
            result = OperationResult::notStored(
                QStringLiteral("the list would not read back: %1").arg(why));
            // Memory must not take over a list that the disk did not get.
            current.reset();
            return false;
        }
        // The unreadable text is about to be replaced, so it has to be put aside first.
        if (onDisk.state == State::Unreadable)
            items->keepAside(storageKey(), onDisk.reason);
        items->setValue(storageKey(), QString::fromUtf8(profileListToText(list)));
        stored = true;
        return true;
    };
    if (!m_storage) {
        apply({}, nullptr);
    } else {
        // Reading, editing and writing happen in one update of the storage, and the return value
        // of apply says whether there is something to write.
        const StorageUpdate update = m_storage->updateItems([&](StorageItems &items) {
            return apply(parseStored(items.value(storageKey())), &items);
        });
        // Returns before anything is taken over, as stored and current already describe the list
        // that did not reach the disk.
        if (!update.kept())
            return OperationResult::notStored(update.error);
    }
    m_stored = stored;
    // Reached after refusals as well, and then it takes over the list found on disk.
    if (current)
        assign(*current);
    return result;
}

// Switches to the list of deviceName and returns whether a readable one was stored; otherwise the
// built-in list is in use.
bool ProfileStore::initProfiles(const QString &deviceName)
{
    m_storageName = deviceName;
    // Emptying the list keeps load from treating the previous device's unstored list as this
    // device's own. The signal comes from load, once the new list is there.
    m_profiles.clear();
    m_stored = false;
    load();
    return m_stored;
}

void ProfileStore::load()
{
    using State = StoredJson::Parsed::State;
    const StoredList stored =
        parseStored(m_storage ? m_storage->getItem(storageKey()) : std::nullopt);
    if (stored.state == State::Unreadable) {
        m_storage->updateItems([this](StorageItems &items) {
            // Another program may have put a good list there since the look above.
            const StoredList onDisk = parseStored(items.value(storageKey()));
            // If the text is readable by now, nothing is put aside here.
            if (onDisk.state != State::Unreadable)
                return false;
            items.keepAside(storageKey(), onDisk.reason);
            return true;
        });
    }
    if (stored.state == State::Value) {
        m_stored = true;
        assign(stored.list);
    } else if (m_stored || m_profiles.isEmpty()) {
        // A list held in memory (the built-in one with what the mouse gave) stays.
        m_stored = false;
        // Reached at the first load, and when a list that had been stored is gone or has become
        // unreadable.
        assign(builtInProfiles());
    }
}

void ProfileStore::followDisk(const QStringList &keys)
{
    // An empty list means that initProfiles has not run yet, so there is nothing to follow.
    if (!m_profiles.isEmpty() && keys.contains(storageKey()))
        load();
}

QList<Profile> ProfileStore::unstoredList() const
{
    // If a list was stored and is now gone, the edit starts from the built-in one instead of
    // bringing the old list back; a list that was never stored is carried on from memory.
    return m_stored || m_profiles.isEmpty() ? builtInProfiles() : m_profiles;
}

void ProfileStore::assign(const QList<Profile> &list)
{
    // Keeps the signal for real changes, so that reading back the store's own write does not
    // announce it again.
    if (m_profiles == list)
        return;
    m_profiles = list;
    emit profilesChanged();
}

int ProfileStore::find(const QList<Profile> &list, const QString &id)
{
    // An empty identity matches nothing, as several configurations may lack one.
    if (id.isEmpty())
        return -1;
    for (int i = 0; i < list.size(); ++i)
        if (list.at(i).id == id)
            return i;
    return -1;
}

// Falls back to the first configuration when none is marked active; -1 is returned only for an
// empty list.
int ProfileStore::activePosition(const QList<Profile> &list)
{
    for (int i = 0; i < list.size(); ++i)
        if (list.at(i).active)
            return i;
    return list.isEmpty() ? -1 : 0;
}

// Finds the configuration at position of the copy in memory within onDisk: by identity first, and
// by name only where identities cannot decide.
int ProfileStore::locate(const QList<Profile> &onDisk, int position) const
{
    if (!validPosition(position))
        return -1;
    // A list stored before configurations had identities is found by name, as it was.
    if (const int at = find(onDisk, m_profiles.at(position).id); at >= 0)
        return at;
    // With identities on both sides, a missing one means that the configuration is gone from the
    // disk. A search by name could then hit a different configuration that now has the same name.
    if (!m_profiles.at(position).id.isEmpty() &&
        std::any_of(onDisk.cbegin(), onDisk.cend(),
                    [](const Profile &p) { return !p.id.isEmpty(); }))
        return -1;
    const QString &name = m_profiles.at(position).name;
    // The same place is tried first because names may repeat: with "A", "B", "A" on disk, position
    // 2 stays 2 and does not become 0.
    if (position < onDisk.size() && onDisk.at(position).name == name)
        return position;
    for (int i = 0; i < onDisk.size(); ++i)
        if (onDisk.at(i).name == name)
            return i;
    return -1;
}

// Copies the configuration as memory holds it. The copy is inactive and loses its identity and
// links, so changeProfiles gives it a new identity and no application is linked twice.
OperationResult ProfileStore::createProfile(const QString &name, int sourcePosition)
{
    if (!validPosition(sourcePosition))
        return noSuchPosition(sourcePosition);
    Profile copy = m_profiles.at(sourcePosition);
    copy.name = name;
    copy.active = false;
    copy.clearStoreMembers();
    return appendProfile(copy);
}

OperationResult ProfileStore::appendProfile(const Profile &profile)
{
    return changeProfiles([&profile](QList<Profile> &onDisk) {
        // The limit and the name are checked against the list on disk, where another program may
        // have added configurations that memory does not show.
        if (onDisk.size() >= MaxProfiles)
            return maxLimit();
        if (nameAt(onDisk, profile.name) >= 0)
            return nameTaken(QStringLiteral("haveSameName"), -1);
        onDisk.append(profile);
        return done(int(onDisk.size()) - 1);
    });
}

OperationResult ProfileStore::renameProfile(int position, const QString &name)
{
    return changeProfiles([&](QList<Profile> &onDisk) {
        const int at = locate(onDisk, position);
        if (at < 0)
            return noSuchPosition(position);
        // The configuration's own name is no conflict. Length and characters are not checked here
        // but in renameNameError.
        if (const int other = nameAt(onDisk, name); other >= 0 && other != at)
            return nameTaken(QStringLiteral("isHave"), at);
        onDisk[at].name = name;
        return done(at);
    });
}

OperationResult ProfileStore::delProfile(int position)
{
    return changeProfiles([&](QList<Profile> &onDisk) {
        const int at = locate(onDisk, position);
        if (at < 0)
            return noSuchPosition(position);
        if (onDisk.at(at).active) {
            // The configuration before the active one takes over, or the next one when the first
            // is deleted: deleting 2 activates 1, and deleting 0 activates 1, which then moves to
            // 0. This is worked out before removeAt shifts the positions.
            const int heir = at == 0 ? 1 : at - 1;
            if (heir < onDisk.size())
                onDisk[heir].active = true;
        }
        onDisk.removeAt(at);
        return done(at);
    });
}

OperationResult ProfileStore::linkApplication(int position, const QString &application)
{
    QString why;
    QString reasonKey;
    // The text is checked before the store is touched, and from here on its accepted form is used,
    // not the caller's.
    const auto text = LinkedApplication::accepted(application, &why, &reasonKey);
    if (!text)
        return OperationResult::refused(reasonKey, QStringLiteral("application"), why, position);
    return changeProfiles([&](QList<Profile> &onDisk) {
        const int at = locate(onDisk, position);
        if (at < 0)
            return noSuchPosition(position);
        auto &linked = onDisk[at].applications;
        const bool already = std::any_of(linked.cbegin(), linked.cend(),
                                         [&](const auto &a) { return a.sameAs(*text); });
        // Only a new link needs room; linking an application again works on a full configuration
        // too.
        if (!already && linked.size() >= Profile::MaxApplications)
            return OperationResult::refused(
                QStringLiteral("maxApplications"), QStringLiteral("maxApplications"),
                QStringLiteral("a configuration links at most %1 applications")
                    .arg(Profile::MaxApplications),
                at, {{QStringLiteral("count"), Profile::MaxApplications}});
        // An application belongs to one configuration at most, so linking it here takes it away
        // from the others.
        for (int i = 0; i < onDisk.size(); ++i)
            if (i != at)
                onDisk[i].applications.removeIf([&](const auto &a) { return a.sameAs(*text); });
        if (!already)
            linked.append(LinkedApplication{*text, {}});
        return done(at);
    });
}

OperationResult ProfileStore::unlinkApplication(const QString &application)
{
    return changeProfiles([&](QList<Profile> &onDisk) {
        qsizetype removed = 0;
        for (auto &p : onDisk)
            removed +=
                p.applications.removeIf([&](const auto &a) { return a.sameAs(application); });
        // The count covers all configurations, so the refusal means that none of them had the
        // link.
        if (removed == 0)
            return OperationResult::refused(
                QStringLiteral("applicationNotLinked"), QStringLiteral("noSuchApplication"),
                QStringLiteral("no configuration is linked to %1").arg(application), -1,
                {{QStringLiteral("application"), application}});
        return done(-1);
    });
}

OperationResult ProfileStore::setFollowDefault(int position)
{
    return changeProfiles([&](QList<Profile> &onDisk) {
        // A negative position asks for no default at all: at becomes -1, which equals no i below,
        // so every mark is cleared. A position that cannot be found is refused.
        const int at = position < 0 ? -1 : locate(onDisk, position);
        if (position >= 0 && at < 0)
            return noSuchPosition(position);
        for (int i = 0; i < onDisk.size(); ++i)
            onDisk[i].followDefault = (i == at);
        return done(at);
    });
}

// Compares with sameAs, the test used for linking and unlinking, whereas followPosition matches a
// running application.
int ProfileStore::linkedPosition(const QList<Profile> &list, const QString &application)
{
    for (int i = 0; i < list.size(); ++i)
        for (const auto &a : list.at(i).applications)
            if (a.sameAs(application))
                return i;
    return -1;
}

// A link in any configuration goes before the default, wherever the default stands in the list. -1
// means that the configuration in use should stay.
int ProfileStore::followPosition(const QList<Profile> &list, const ForegroundApplication &front)
{
    for (int i = 0; i < list.size(); ++i)
        for (const auto &a : list.at(i).applications)
            if (a.matches(front))
                return i;
    for (int i = 0; i < list.size(); ++i)
        if (list.at(i).followDefault)
            return i;
    return -1;
}

OperationResult ProfileStore::activeProfile(int position)
{
    return changeProfiles([&](QList<Profile> &onDisk) {
        const int at = locate(onDisk, position);
        if (at < 0)
            return noSuchPosition(position);
        // Sets the mark on one configuration and clears all others in the same write, so that the
        // stored list has one active configuration. Nothing is sent to the mouse here.
        for (int i = 0; i < onDisk.size(); ++i)
            onDisk[i].active = (i == at);
        return done(at);
    });
}

OperationResult ProfileStore::updateProfile(int position,
                                            const std::function<void(Profile &)> &edit,
                                            WhenNothingStored when)
{
    return changeProfiles(
        [&](QList<Profile> &onDisk) {
            const int at = locate(onDisk, position);
            if (at < 0)
                return noSuchPosition(position);
            // edit gets the configuration as it is on disk, so members that it does not touch keep
            // what another program stored.
            edit(onDisk[at]);
            return done(at);
        },
        when);
}

OperationResult ProfileStore::updateMouseKeys(int position, const ButtonTable &table,
                                              WhenNothingStored when)
{
    // Members of other programs in a stored record stay when the new record carries none (a
    // table read from the mouse knows only the program's own members).
    return updateProfile(
        position,
        [&table](Profile &p) {
            ButtonTable next = table;
            // The members are carried over slot by slot, as far as both tables reach.
            for (qsizetype i = 0; i < next.size() && i < p.mouseKeys.size(); ++i)
                if (next.at(i).extra.isEmpty())
                    next[i].extra = p.mouseKeys.at(i).extra;
            p.mouseKeys = next;
        },
        when);
}

OperationResult ProfileStore::updateMouseConfig(int position, const DeviceSettings &settings,
                                                WhenNothingStored when)
{
    return updateProfile(
        position,
        [&settings](Profile &p) {
            // Copied out before the assignment below overwrites the stored record. One side's
            // members are taken as a whole; the two are not merged.
            const QCborMap kept = settings.extra.isEmpty() ? p.defaultConfig.extra : settings.extra;
            p.defaultConfig = settings;
            p.defaultConfig.extra = kept;
        },
        when);
}

bool ProfileStore::normalizeOnboardNames()
{
    bool any = false;
    // Works on the names on disk; a list without any of these names is left unchanged by the edit.
    changeProfiles([&any](QList<Profile> &onDisk) {
        for (auto &p : onDisk) {
            if (onboardNames().contains(p.name)) {
                p.name = OnboardName;
                any = true;
            }
        }
        return done(-1);
    });
    return any;
}

// Returns the message key of the first broken rule, or nothing. The name is compared with the copy
// in memory here, and appendProfile compares it again with the disk.
QString ProfileStore::createNameError(const QString &name) const
{
    if (name.trimmed().isEmpty())
        return QStringLiteral("lengthNotAllowEmpty");
    // The length counts UTF-16 units, so an emoji outside the basic plane takes two or more.
    if (name.size() < 1 || name.size() > MaxNameLength)
        return QStringLiteral("lengthLimit");
    // Half an emoji (a lone surrogate) is no character; it would show and export as U+FFFD.
    if (!name.isValidUtf16())
        return QStringLiteral("nameNoSpecial");
    for (const QChar c : name) {
        // Refuses control characters and those that Windows does not allow in file names.
        if (c.unicode() <= 0x1F || QStringLiteral("\"<>:/\\|?*").contains(c))
            return QStringLiteral("nameNoSpecial");
    }
    // This test has to stay last: importProfile lets "haveSameName" pass, and a test placed after
    // it would go unnoticed for a taken name.
    for (const auto &p : m_profiles)
        if (p.name == name)
            return QStringLiteral("haveSameName");
    return {};
}

// Looser than createNameError: it checks for another configuration with the name, the length and
// valid UTF-16. The configuration's own name is allowed.
QString ProfileStore::renameNameError(int position, const QString &name) const
{
    for (int i = 0; i < m_profiles.size(); ++i)
        if (i != position && m_profiles.at(i).name == name)
            return QStringLiteral("isHave");
    if (name.size() < 1 || name.size() > MaxNameLength)
        return QStringLiteral("lengthLimit");
    if (!name.isValidUtf16())
        return QStringLiteral("nameNoSpecial");
    return {};
}

// Writes the two members that importProfile looks for. A position outside the list gives empty
// data.
QByteArray ProfileStore::exportProfile(int position, const QString &deviceModel) const
{
    if (!validPosition(position))
        return {};
    QCborMap file;
    file.insert(QStringLiteral("deviceModel"), deviceModel);
    file.insert(QStringLiteral("profileData"), m_profiles.at(position).toExported());
    return OrderedJson::write(QCborValue(file), OrderedJson::Format::Indented);
}

// Checks the text step by step and stores nothing until all checks have passed. reason is set for
// FailTypeError and NotStored; importedName and warnings are filled only on success. Each of the
// three may be null.
ProfileStore::ImportResult ProfileStore::importProfile(const QByteArray &text,
                                                       QString *importedName, QString *reason,
                                                       const ImportRules &rules,
                                                       QStringList *warnings)
{
    const auto failType = [reason](const QString &why) {
        if (reason)
            *reason = why;
        return ImportResult::FailTypeError;
    };
    if (text.isEmpty())
        return ImportResult::EmptyFile;
    if (text.size() > MaxImportSize)
        return failType(QStringLiteral("larger than 1 MiB"));
    QString why;
    const auto doc = OrderedJson::read(text, &why);
    if (!doc)
        return failType(why);
    const QCborMap file = doc->toMap();
    const QCborValue model = file.value(QStringLiteral("deviceModel"));
    const QCborValue data = file.value(QStringLiteral("profileData"));
    // toMap gives an empty map for anything that is no object, so the lookups above also work on a
    // list or a number.
    if (!doc->isMap() || isNothing(model) || isNothing(data))
        return ImportResult::ErrorType;
    // An early answer from the copy in memory; the limit is checked again below against the disk.
    if (m_profiles.size() >= MaxProfiles)
        return ImportResult::MaxLimit;
    auto profile = Profile::fromOrdered(data, &why);
    if (!profile)
        return failType(QStringLiteral("profileData.") + why);
    // Joined without a dot, as the text of keptMembersError brings its own "." or ":".
    if (const QString kept = profile->keptMembersError(); !kept.isEmpty())
        return failType(QStringLiteral("profileData") + kept);
    const ImportCheck check = checkImportedProfile(*profile, model.toString(), rules);
    // deviceModel stands beside profileData in the file, so its error does not get the prefix.
    if (!check.ok())
        return failType(check.error.startsWith(QLatin1String("deviceModel"))
                            ? check.error
                            : QStringLiteral("profileData.") + check.error);
    // A taken name is numbered, not refused; every other rule of a new name holds.
    if (const QString rule = createNameError(profile->name);
        !rule.isEmpty() && rule != QLatin1String("haveSameName"))
        return failType(QStringLiteral("profileData.name: %1")
                            .arg(rules.language ? rules.language->t(rule) : rule));

    // An import never changes which configuration is in use.
    profile->active = false;
    // The store gives the copy its own identity; a mark or a link of another store means
    // nothing here.
    profile->clearStoreMembers();
    QCborMap exported;
    exported.insert(QStringLiteral("deviceModel"), model);
    exported.insert(QStringLiteral("profileData"), profile->toExported());
    // The export can be longer than the file, for example when the file was compact and the export
    // is indented. It is measured so that the configuration can be exported and imported again.
    if (OrderedJson::write(QCborValue(exported), OrderedJson::Format::Indented).size() >
        MaxImportSize)
        return failType(QStringLiteral("too large: its export would exceed 1 MiB"));
    // Numbered and appended against the list on disk, so that a parallel change stays.
    const OperationResult stored = changeProfiles([&profile](QList<Profile> &onDisk) {
        if (onDisk.size() >= MaxProfiles)
            return maxLimit();
        QStringList taken;
        for (const auto &p : std::as_const(onDisk))
            taken << p.name;
        // Changes the name in profile itself, which is where importedName gets the numbered name
        // from.
        profile->name = freeImportName(profile->name, taken, MaxNameLength);
        onDisk.append(*profile);
        return done(int(onDisk.size()) - 1);
    });
    // The list on disk may be full although the early check passed, and the caller gets the same
    // answer for both.
    if (stored.broke(QStringLiteral("maxLimit")))
        return ImportResult::MaxLimit;
    if (!stored.ok()) {
        if (reason)
            *reason = stored.detail;
        return ImportResult::NotStored;
    }
    if (importedName)
        *importedName = profile->name;
    if (warnings)
        *warnings = check.warnings;
    return ImportResult::Imported;
}

} // namespace zt
