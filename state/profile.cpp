// SPDX-License-Identifier: GPL-3.0-or-later
#include "state/profile.h"

#include "buttons/button_table.h"
#include "storage/ordered_json.h"

namespace zt {

namespace {

// Turns configurations into CBOR maps that keep the order of their members, and whole lists into
// JSON text, and reads both back. Writing runs from profileListToText through profileListToOrdered
// to toOrdered; reading takes the reverse way and stops at the first fault. The readers return
// nothing on a fault and put the reason into an error text to which the list reader adds the
// place, as in "configuration 2: name: not a text". Members that the reader does not know travel
// along in extra.
const QString NameKey = QStringLiteral("name");
const QString ActiveKey = QStringLiteral("active");
const QString IdKey = QStringLiteral("id");
const QString NotInMouseKey = QStringLiteral("notInMouse");
const QString ApplicationsKey = QStringLiteral("applications");
const QString FollowDefaultKey = QStringLiteral("followDefault");
const QString KeysKey = QStringLiteral("mouseKeys");
const QString ConfigKey = QStringLiteral("defaultConfig");

// Lets a reader report and return in one statement. The caller names T, as it cannot be deduced
// from the arguments; a null error only drops the text.
template <typename T> std::optional<T> fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return std::nullopt;
}

std::optional<ButtonTable> readKeys(const QCborValue &value, QString *error)
{
    if (value.isUndefined() || value.isNull())
        return fail<ButtonTable>(error, QStringLiteral("mouseKeys: missing"));
    QString why;
    auto keys = buttonTableFromOrdered(value, &why);
    // why is joined without a separator, so a reason that begins with an index reads
    // "mouseKeys[3].type: ...".
    if (!keys)
        return fail<ButtonTable>(error, KeysKey + why);
    // Exactly one record for each slot is accepted, neither fewer nor more.
    if (keys->size() != ButtonSlots::Count)
        return fail<ButtonTable>(error, QStringLiteral("mouseKeys: holds %1 buttons, not %2")
                                            .arg(keys->size())
                                            .arg(ButtonSlots::Count));
    return keys;
}

std::optional<DeviceSettings> readConfig(const QCborValue &value, QString *error)
{
    if (!value.isMap())
        return fail<DeviceSettings>(error, QStringLiteral("defaultConfig: missing or not an "
                                                          "object"));
    QStringList problems;
    DeviceSettings settings = DeviceSettings::fromOrdered(value.toMap(), &problems);
    // One bad member refuses the whole record, and only the first is named.
    if (!problems.isEmpty())
        return fail<DeviceSettings>(
            error, QStringLiteral("defaultConfig.%1: not a whole number").arg(problems.first()));
    return settings;
}

} // namespace

// The order of the inserts is the order of the stored text. Empty optional members are left out,
// and fromOrdered reads a missing one as empty or false.
QCborMap Profile::toOrdered() const
{
    QCborMap o;
    o.insert(NameKey, name);
    o.insert(ActiveKey, active);
    if (!id.isEmpty())
        o.insert(IdKey, id);
    if (!notInMouse.isEmpty())
        o.insert(NotInMouseKey, notInMouse);
    if (!applications.isEmpty()) {
        QCborArray linked;
        for (const auto &a : applications)
            linked.append(a.toOrdered());
        o.insert(ApplicationsKey, linked);
    }
    if (followDefault)
        o.insert(FollowDefaultKey, true);
    o.insert(KeysKey, buttonTableToOrdered(mouseKeys));
    o.insert(ConfigKey, defaultConfig.toOrdered());
    // insert replaces the value of a key that is already there, so extra must not hold one of the
    // keys above; fromOrdered takes those out before it fills extra.
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        o.insert(it.key(), it.value());
    return o;
}

QCborMap Profile::toExported() const
{
    QCborMap o = toOrdered();
    // These four are the members that clearStoreMembers resets; a new member of the store belongs
    // in both places.
    o.remove(IdKey);
    o.remove(NotInMouseKey);
    o.remove(ApplicationsKey);
    o.remove(FollowDefaultKey);
    return o;
}

void Profile::clearStoreMembers()
{
    id.clear();
    notInMouse.clear();
    applications.clear();
    followDefault = false;
}

// Each take removes a known member from o and gives undefined when it is missing, so that whatever
// is left at the end is unknown to this program.
std::optional<Profile> Profile::fromOrdered(const QCborValue &value, QString *error)
{
    if (!value.isMap())
        return fail<Profile>(error, QStringLiteral("not an object"));
    QCborMap o = value.toMap();
    Profile p;
    const QCborValue name = o.take(NameKey);
    // A missing or null name is read as an empty one; only a value of another kind, such as a
    // number, is refused.
    if (!name.isUndefined() && !name.isNull() && !name.isString())
        return fail<Profile>(error, QStringLiteral("name: not a text"));
    p.name = name.toString();
    p.active = o.take(ActiveKey).toBool();
    // The store's own members: a value of another kind counts as none.
    p.id = o.take(IdKey).toString();
    p.notInMouse = o.take(NotInMouseKey).toString();
    // Unreadable links are skipped and do not count towards the limit; readable ones after the
    // 64th are dropped without an error.
    for (const QCborValue &v : o.take(ApplicationsKey).toArray())
        if (const auto linked = LinkedApplication::fromOrdered(v);
            linked && p.applications.size() < MaxApplications)
            p.applications.append(*linked);
    p.followDefault = o.take(FollowDefaultKey).toBool();
    // readKeys fills error itself, so a failure is only passed on here.
    const auto keys = readKeys(o.take(KeysKey), error);
    if (!keys)
        return std::nullopt;
    p.mouseKeys = *keys;
    const auto config = readConfig(o.take(ConfigKey), error);
    if (!config)
        return std::nullopt;
    p.defaultConfig = *config;
    // This has to follow the last take, or a known member would be kept twice.
    p.extra = o;
    return p;
}

// The text starts with "." or ":" so that a caller can put the parent's name before it, as
// importProfile does to get "profileData.defaultConfig: brings 65 members ...".
QString Profile::keptMembersError() const
{
    const auto tooMany = [](const QString &at, qsizetype count) {
        return QStringLiteral("%1: brings %2 members this program does not use; at most %3 "
                              "are kept")
            .arg(at)
            .arg(count)
            .arg(MaxKeptMembers);
    };
    if (extra.size() > MaxKeptMembers)
        return tooMany({}, extra.size());
    for (qsizetype i = 0; i < mouseKeys.size(); ++i)
        if (mouseKeys.at(i).extra.size() > MaxKeptMembers)
            return tooMany(QStringLiteral(".mouseKeys[%1]").arg(i), mouseKeys.at(i).extra.size());
    if (defaultConfig.extra.size() > MaxKeptMembers)
        return tooMany(QStringLiteral(".defaultConfig"), defaultConfig.extra.size());
    return {};
}

QCborArray profileListToOrdered(const QList<Profile> &list)
{
    QCborArray array;
    for (const auto &p : list)
        array.append(p.toOrdered());
    return array;
}

QByteArray profileListToText(const QList<Profile> &list)
{
    return OrderedJson::write(QCborValue(profileListToOrdered(list)));
}

// All or nothing: one unreadable configuration refuses the list. The number in the error is the
// position in the array, counted from 0.
std::optional<QList<Profile>> profileListFromOrdered(const QCborValue &value, QString *error)
{
    if (!value.isArray())
        return fail<QList<Profile>>(error, QStringLiteral("the configuration list is no list"));
    QList<Profile> list;
    const QCborArray array = value.toArray();
    for (qsizetype i = 0; i < array.size(); ++i) {
        QString why;
        auto p = Profile::fromOrdered(array.at(i), &why);
        if (!p)
            return fail<QList<Profile>>(error,
                                        QStringLiteral("configuration %1: %2").arg(i).arg(why));
        list.append(*p);
    }
    return list;
}

std::optional<QList<Profile>> profileListFromText(const QByteArray &text, QString *error)
{
    const auto value = OrderedJson::read(text, error);
    if (!value)
        return std::nullopt;
    return profileListFromOrdered(*value, error);
}

bool profileListReadsBack(const QList<Profile> &list, QString *error)
{
    const auto back = profileListFromText(profileListToText(list), error);
    if (!back)
        return false;
    // The comparison covers all members of Profile. A lone surrogate in a name, for example,
    // becomes U+FFFD in UTF-8 and so comes back as another text.
    if (*back != list) {
        if (error)
            *error = QStringLiteral("its stored text does not read back the same (a text that is "
                                    "not valid Unicode?)");
        return false;
    }
    return true;
}

} // namespace zt
