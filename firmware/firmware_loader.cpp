// SPDX-License-Identifier: GPL-3.0-or-later
#include "firmware/firmware_loader.h"

#include "assets/asset_store.h"
#include "firmware/ota_log.h"

#include <QUrl>

namespace zt {

FirmwareLoader::FirmwareLoader(const AssetStore *assets) : m_assets(assets) {}

std::optional<QByteArray> FirmwareLoader::loadFirmware(const QString &address, QString *error) const
{
    auto fail = [&](const QString &message) -> std::optional<QByteArray> {
        qCWarning(lcOta).noquote() << "从 URL 加载文件错误:" << message;
        if (error)
            *error = message;
        return std::nullopt;
    };
    if (address.isEmpty())
        return fail(QStringLiteral("无法从 URL 加载文件: ") + address);
    // The device page lives at "/detail"; a relative address resolves against it.
    const QUrl resolved = QUrl(QStringLiteral("zt:///detail")).resolved(QUrl(address));
    if (!resolved.isValid())
        return fail(QStringLiteral("无法从 URL 加载文件: ") + address);
    QString loadError;
    const QString path = resolved.path(QUrl::FullyDecoded);
    const auto asset = m_assets->load(resolved.path(QUrl::FullyEncoded), &loadError);
    // The store falls back to the start document for unknown routes; for a data file that
    // would hand a page to the updater instead of an image, so only the file itself counts.
    if (!asset || asset->path != path)
        return fail(QStringLiteral("加载文件失败: Not Found (404)"));
    return asset->data;
}

std::optional<FirmwareManifest> FirmwareLoader::loadManifest(QString *error) const
{
    QString readError;
    const auto document =
        m_assets->readJson(QString::fromLatin1(FirmwareManifest::PATH), &readError);
    if (!document) {
        if (error)
            *error = QStringLiteral("firmware manifest: cannot read %1: %2")
                         .arg(QString::fromLatin1(FirmwareManifest::PATH), readError);
        return std::nullopt;
    }
    return FirmwareManifest::fromJson(*document, error);
}

} // namespace zt
