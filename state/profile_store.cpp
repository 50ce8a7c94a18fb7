#include "state/profile_store.h"

#include "buttons/button_table.h"
#include "buttons/ordered_json.h"
#include "buttons/stored_json.h"
#include "i18n/language_service.h"

#include <QCborMap>
#include <QJsonArray>
#include <QJsonDocument>

namespace zt {

namespace {

const QString OnboardName = QStringLiteral("onboardConfig");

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
constexpr const char *BuiltInLangs[ButtonSlots::Count] = {
    "102", "104", "105", "107", "106", "110_dpi", "108", "109", "111_dpisubtract", "fireKey"};

bool isNothing(const QCborValue &v)
{
    return v.isNull() || v.isUndefined() || v.isFalse() || (v.isInteger() && v.toInteger() == 0) ||
           (v.isDouble() && v.toDouble() == 0) || (v.isString() && v.toString().isEmpty());
}

} // namespace

ProfileStore::ProfileStore(Storage *storage, QObject *parent) : QObject(parent), m_storage(storage)
{
}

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
    return {p};
}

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

void ProfileStore::setProfiles(const QList<Profile> &list)
{
    m_profiles = list;
    changed();
}

void ProfileStore::setProfiles(const std::function<QList<Profile>(const QList<Profile> &)> &change)
{
    setProfiles(change(m_profiles));
}

bool ProfileStore::initProfiles(const QString &deviceName)
{
    m_storageName = deviceName;
    const auto readList = [](const QJsonValue &v) -> std::optional<QList<Profile>> {
        if (!v.isArray())
            return std::nullopt;
        QList<Profile> list;
        for (const auto &item : v.toArray()) {
            auto p = Profile::fromJson(item);
            if (!p)
                return std::nullopt;
            list.append(*p);
        }
        return list;
    };
    const auto value = StoredJson::read(
        m_storage, storageKey(), [&](const QJsonValue &v) { return readList(v).has_value(); });
    if (value) {
        m_profiles = *readList(*value);
        emit profilesChanged();
        return true;
    }
    setProfiles(builtInProfiles());
    return false;
}

void ProfileStore::createProfile(const QString &name, int sourcePosition)
{
    if (!validPosition(sourcePosition))
        return;
    Profile copy = m_profiles.at(sourcePosition);
    copy.name = name;
    copy.active = false;
    m_profiles.append(copy);
    changed();
}

void ProfileStore::renameProfile(int position, const QString &name)
{
    if (!validPosition(position))
        return;
    m_profiles[position].name = name;
    changed();
}

void ProfileStore::delProfile(int position)
{
    if (!validPosition(position))
        return;
    if (m_profiles.at(position).active) {
        const int heir = position == 0 ? 1 : position - 1;
        if (validPosition(heir))
            m_profiles[heir].active = true;
    }
    m_profiles.removeAt(position);
    changed();
}

void ProfileStore::activeProfile(int position)
{
    if (!validPosition(position))
        return;
    for (int i = 0; i < m_profiles.size(); ++i)
        m_profiles[i].active = (i == position);
    changed();
}

void ProfileStore::updateMouseKeys(int position, const ButtonTable &table)
{
    if (!validPosition(position))
        return;
    m_profiles[position].mouseKeys = table;
    changed();
}

void ProfileStore::updateMouseConfig(int position, const DeviceSettings &settings)
{
    if (!validPosition(position))
        return;
    m_profiles[position].defaultConfig = settings;
    changed();
}

void ProfileStore::saveProfiles(const QList<Profile> &list)
{
    if (list.isEmpty())
        return;
    QJsonArray array;
    for (const auto &p : list)
        array.append(p.toJson());
    StoredJson::write(m_storage, storageKey(), array);
}

bool ProfileStore::normalizeOnboardNames()
{
    bool any = false;
    QList<Profile> list = m_profiles;
    for (auto &p : list) {
        if (onboardNames().contains(p.name)) {
            p.name = OnboardName;
            any = true;
        }
    }
    if (any)
        setProfiles(list);
    return any;
}

QString ProfileStore::createNameError(const QString &name) const
{
    if (name.trimmed().isEmpty())
        return QStringLiteral("lengthNotAllowEmpty");
    if (name.size() < 1 || name.size() > MaxNameLength)
        return QStringLiteral("lengthLimit");
    for (const QChar c : name) {
        if (c.unicode() <= 0x1F || QStringLiteral("\"<>:/\\|?*").contains(c))
            return QStringLiteral("配置名称不能包含特殊字符");
    }
    for (const auto &p : m_profiles)
        if (p.name == name)
            return QStringLiteral("haveSameName");
    return {};
}

QString ProfileStore::renameNameError(int position, const QString &name) const
{
    for (int i = 0; i < m_profiles.size(); ++i)
        if (i != position && m_profiles.at(i).name == name)
            return QStringLiteral("isHave");
    if (name.size() < 1 || name.size() > MaxNameLength)
        return QStringLiteral("lengthLimit");
    return {};
}

QByteArray ProfileStore::exportProfile(int position, const QString &deviceModel) const
{
    if (!validPosition(position))
        return {};
    QCborMap file;
    file.insert(QStringLiteral("deviceModel"), deviceModel);
    file.insert(QStringLiteral("profileData"), m_profiles.at(position).toOrdered());
    return OrderedJson::write(QCborValue(file), OrderedJson::Format::Indented);
}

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
    if (!doc->isMap() || isNothing(model) || isNothing(data))
        return ImportResult::ErrorType;
    if (m_profiles.size() >= MaxProfiles)
        return ImportResult::MaxLimit;
    auto profile = Profile::fromOrdered(data, &why);
    if (!profile)
        return failType(QStringLiteral("profileData.") + why);
    const ImportCheck check = checkImportedProfile(*profile, model.toString(), rules);
    if (!check.ok())
        return failType(check.error.startsWith(QLatin1String("deviceModel"))
                            ? check.error
                            : QStringLiteral("profileData.") + check.error);
    // A taken name is numbered, not refused; every other rule of a new name holds.
    if (const QString rule = createNameError(profile->name);
        !rule.isEmpty() && rule != QLatin1String("haveSameName"))
        return failType(QStringLiteral("profileData.name: %1")
                            .arg(rules.language ? rules.language->t(rule) : rule));

    QStringList taken;
    for (const auto &p : m_profiles)
        taken << p.name;
    profile->name = freeImportName(profile->name, taken, MaxNameLength);
    profile->active = false;
    QList<Profile> list = m_profiles;
    list.append(*profile);
    if (!profileListReadsBack(list, &why))
        return failType(why);
    QCborMap exported;
    exported.insert(QStringLiteral("deviceModel"), model);
    exported.insert(QStringLiteral("profileData"), profile->toOrdered());
    if (OrderedJson::write(QCborValue(exported), OrderedJson::Format::Indented).size() >
        MaxImportSize)
        return failType(QStringLiteral("too large: its export would exceed 1 MiB"));
    setProfiles(list);
    if (importedName)
        *importedName = profile->name;
    if (warnings)
        *warnings = check.warnings;
    return ImportResult::Imported;
}

void ProfileStore::changed()
{
    saveProfiles(m_profiles);
    emit profilesChanged();
}

} // namespace zt
