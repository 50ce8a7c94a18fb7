// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/product_table.h"

#include "protocol/protocol_log.h"

namespace zt {

// Turns a device's product name into the factory defaults of its model. loadProductDefaults runs
// the chain: findProduct picks a table entry, loadProductDefinition reads that entry's JSON file
// from the assets, and productDefaultsFrom splits the object into its parts. The name lookup
// cannot fail, because an unmatched name falls back to defaultProduct; reading the definition can,
// and the caller then gets an empty optional.
const QList<ProductEntry> &productTable()
{
    static const QList<ProductEntry> table{
        {QStringLiteral("ZT460RX"), QStringLiteral("ZT460RX"),
         QStringLiteral("mouse_info_mouseproduct")},
    };
    return table;
}

ProductEntry defaultProduct()
{
    return {QStringLiteral("ZT460RX"), QStringLiteral("ZT460RX"),
            QStringLiteral("mouse_info_mouseproduct")};
}

ProductEntry findProduct(const QString &name)
{
    for (const ProductEntry &entry : productTable()) {
        // The match is case-sensitive: a name that holds "zt460rx" in small letters falls through
        // to the default entry. The first hit wins, so an id that is part of a longer id has to
        // stand after it in the table.
        if (name.contains(entry.id))
            return entry;
    }
    return defaultProduct();
}

std::optional<QJsonObject> loadProductDefinition(const AssetStore &assets,
                                                 const ProductEntry &entry, QString *error)
{
    QString detail;
    const auto doc =
        assets.readJson(QLatin1Char('/') + entry.configFile + QStringLiteral(".json"), &detail);
    // An empty object is refused as well, because productDefaultsFrom would turn it into defaults
    // with nothing in them.
    if (!doc || !doc->isObject() || doc->object().isEmpty()) {
        const QString message =
            QStringLiteral("Invalid config file format for %1").arg(entry.displayName);
        qCWarning(lcProtocol).noquote()
            << "Failed to load config for" << entry.displayName + QLatin1Char(':') << message
            << detail;
        if (error)
            *error = message;
        return std::nullopt;
    }
    return doc->object();
}

ProductDefaults productDefaultsFrom(const QJsonObject &definition)
{
    // Absent or wrongly typed members raise no error: toObject and toArray then yield empty
    // values.
    const QJsonObject profile = definition.value(QLatin1String("DefaultProfile")).toObject();
    ProductDefaults defaults;
    defaults.keysLayout = definition.value(QLatin1String("keysLayout")).toArray();
    defaults.keys = profile.value(QLatin1String("mouseKeys")).toArray();
    defaults.config =
        DeviceSettings::fromJson(profile.value(QLatin1String("defaultConfig")).toObject());
    defaults.dpi = definition.value(QLatin1String("dpi")).toArray();
    defaults.dpiConfig = definition.value(QLatin1String("dpiConfig")).toObject();
    return defaults;
}

std::optional<ProductDefaults> loadProductDefaults(const AssetStore &assets,
                                                   const QString &productName)
{
    const ProductEntry entry = findProduct(productName);
    qCDebug(lcProtocol) << "displayName" << entry.displayName;
    QString error;
    const auto definition = loadProductDefinition(assets, entry, &error);
    if (!definition) {
        qCWarning(lcProtocol).noquote() << "Failed to load mouse config:" << error;
        return std::nullopt;
    }
    return productDefaultsFrom(*definition);
}

} // namespace zt
