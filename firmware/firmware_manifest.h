// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QString>
#include <optional>

namespace zt {

/// What the program knows about the image it carries ("/firmware/manifest.json"): its file,
/// version, size and MD5 digest, the updater's identification sequence, and whether the image
/// is a stand-in (sent only to the simulated mouse).
struct FirmwareManifest
{
    static constexpr char PATH[] = "/firmware/manifest.json";
    static constexpr int IDENTIFICATION_LENGTH = 7;

    QString file;
    QString version;
    qint64 size = 0;
    QByteArray md5;            ///< 16 bytes
    QByteArray identification; ///< IDENTIFICATION_LENGTH bytes
    bool standIn = true;

    /// Reads a manifest; sets `error` and yields nothing when a member is missing or malformed.
    static std::optional<FirmwareManifest> fromJson(const QJsonDocument &document,
                                                    QString *error = nullptr);
    /// Whether `image` has the manifest's size and MD5 digest.
    bool matches(const QByteArray &image) const;
};

} // namespace zt
