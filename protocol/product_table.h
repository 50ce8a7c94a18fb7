// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assets/asset_store.h"
#include "protocol/device_settings.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

namespace zt {

/// One product the program knows.
struct ProductEntry
{
    QString id;          ///< occurs in the product name of the product's devices
    QString displayName; ///< the model name shown to the user
    QString configFile;  ///< the product definition file, without ".json"
    friend bool operator==(const ProductEntry &, const ProductEntry &) = default;
};

/// What the session and the factory reset take from a product definition.
struct ProductDefaults
{
    QJsonArray keysLayout; ///< hot-spot geometry, one entry per button slot
    QJsonArray keys;       ///< the ten factory button action records
    DeviceSettings config; ///< the product's factory settings
    QJsonArray dpi;        ///< the DPI groups
    QJsonObject dpiConfig; ///< the DPI limits
};

/// Every product entry, in search order.
const QList<ProductEntry> &productTable();
/// The entry used when no entry's id occurs in a name.
ProductEntry defaultProduct();
/// The first entry whose id occurs anywhere in `name`, else the default entry.
ProductEntry findProduct(const QString &name);

/// Loads the definition file of `entry` from the assets; sets `error` and yields nothing when
/// it is missing, not a JSON object, or empty.
std::optional<QJsonObject> loadProductDefinition(const AssetStore &assets,
                                                 const ProductEntry &entry,
                                                 QString *error = nullptr);
/// The product defaults of a definition.
ProductDefaults productDefaultsFrom(const QJsonObject &definition);
/// Finds the product of a device name and yields its defaults, or nothing (logged) when its
/// definition cannot be loaded.
std::optional<ProductDefaults> loadProductDefaults(const AssetStore &assets,
                                                   const QString &productName);

} // namespace zt
