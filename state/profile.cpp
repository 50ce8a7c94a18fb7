#include "state/profile.h"

#include "buttons/button_table.h"

namespace zt {

namespace {

const QString NameKey = QStringLiteral("name");
const QString ActiveKey = QStringLiteral("active");
const QString KeysKey = QStringLiteral("mouseKeys");
const QString ConfigKey = QStringLiteral("defaultConfig");

std::optional<Profile> fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return std::nullopt;
}

} // namespace

QJsonObject Profile::toJson() const
{
    QJsonObject o = extra;
    o.insert(NameKey, name);
    o.insert(ActiveKey, active);
    o.insert(KeysKey, buttonTableToJson(mouseKeys));
    o.insert(ConfigKey, defaultConfig.toJson());
    return o;
}

std::optional<Profile> Profile::fromJson(const QJsonValue &value, QString *error)
{
    if (!value.isObject())
        return fail(error, QStringLiteral("configuration is not an object"));
    QJsonObject o = value.toObject();
    Profile p;
    const QJsonValue name = o.take(NameKey);
    if (!name.isUndefined() && !name.isNull() && !name.isString())
        return fail(error, QStringLiteral("configuration name is not a text"));
    p.name = name.toString();
    p.active = o.take(ActiveKey).toBool();
    const auto keys = buttonTableFromJson(o.take(KeysKey), error);
    if (!keys)
        return std::nullopt;
    if (keys->size() != ButtonSlots::Count)
        return fail(error, QStringLiteral("configuration button table does not hold %1 buttons")
                               .arg(ButtonSlots::Count));
    p.mouseKeys = *keys;
    const QJsonValue config = o.take(ConfigKey);
    if (!config.isObject())
        return fail(error, QStringLiteral("configuration has no settings record"));
    QStringList problems;
    p.defaultConfig = DeviceSettings::fromJson(config.toObject(), &problems);
    if (!problems.isEmpty())
        return fail(error, QStringLiteral("configuration settings have invalid members: %1")
                               .arg(problems.join(QStringLiteral(", "))));
    p.extra = o;
    return p;
}

} // namespace zt
