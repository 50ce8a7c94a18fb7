// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "firmware/firmware_manifest.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace zt {

class AssetStore;

/// Loads the firmware image and its manifest from the asset store.
class FirmwareLoader
{
public:
    explicit FirmwareLoader(const AssetStore *assets);

    /// The bytes at `address`, resolved against the device page ("firmware/x.fot" is
    /// "/firmware/x.fot"); on failure logs it, sets `error` ("加载文件失败: Not Found (404)")
    /// and yields nothing.
    std::optional<QByteArray> loadFirmware(const QString &address, QString *error = nullptr) const;
    /// The manifest of the image the program carries.
    std::optional<FirmwareManifest> loadManifest(QString *error = nullptr) const;

private:
    const AssetStore *m_assets;
};

} // namespace zt
