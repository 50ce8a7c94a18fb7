// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QString>
#include <optional>

namespace zt {

/// One file served by the asset store.
struct Asset
{
    QString path;        ///< the entry's path, starting with "/"
    QByteArray data;     ///< the file's bytes, decompressed
    QString contentType; ///< by the file's kind, e.g. "application/json"
};

/// Read-only access to the files compiled into the program (Qt resources under ":/zt").
/// Every library reads its data files through it; the router resolves routes with `load`.
class AssetStore
{
public:
    /// A store over the files below `root`; the default is the compiled-in resources.
    explicit AssetStore(QString root = QStringLiteral(":/zt"));

    /// Resolves a requested path like a page route (trailing "/", percent-encoding, ".html",
    /// "/index.html" and "index.html" fallbacks); sets `error` and yields nothing on failure.
    std::optional<Asset> load(const QString &requestPath, QString *error = nullptr) const;
    /// The bytes of exactly this entry ("/keys.json"), without fallbacks.
    std::optional<QByteArray> read(const QString &exactPath) const;
    /// The entry parsed as JSON; nothing when it is missing or not valid JSON.
    std::optional<QJsonDocument> readJson(const QString &exactPath, QString *error = nullptr) const;
    /// Whether an entry of exactly this path exists (a folder is no entry).
    bool contains(const QString &exactPath) const;

    /// The content type for a file name, by its extension.
    static QString contentTypeFor(const QString &path);

    QString root() const { return m_root; }

private:
    std::optional<QString> filePath(const QString &entryPath) const;

    QString m_root;
};

} // namespace zt
