// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/asset_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonParseError>
#include <QLoggingCategory>
#include <QUrl>
#include <array>
#include <utility>

// Looks up files below a root folder and returns their bytes, parsed JSON or a complete response
// with a content type. Lookups by path go through filePath, which has normalizedEntry check the
// path before the disk or resource tree is touched. read builds on filePath, and readJson and load
// build on read. load alone tries fallback names. A store holds nothing but its root, so each call
// opens the file anew.
Q_LOGGING_CATEGORY(lcAssets, "zt.assets")

namespace zt {

namespace {

struct ContentType
{
    const char *extension;
    const char *type;
};

// Extensions are lower case because contentTypeFor lowers the suffix before comparing. Keep the
// array size equal to the number of rows: a larger size would leave entries with null pointers.
constexpr std::array<ContentType, 11> CONTENT_TYPES{{
    {"html", "text/html"},
    {"js", "text/javascript"},
    {"css", "text/css"},
    {"json", "application/json"},
    {"svg", "image/svg+xml"},
    {"png", "image/png"},
    {"ico", "image/x-icon"},
    {"txt", "text/plain"},
    {"jpg", "image/jpeg"},
    {"webp", "image/webp"},
    {"fot", "application/octet-stream"},
}};

// An entry path as the store keys it: no leading "/", and no segment that climbs out of the
// store's root (the resources hold other libraries' files beside ours).
std::optional<QString> normalizedEntry(const QString &path)
{
    QString p = path;
    // Strips every leading slash, so "keys.json", "/keys.json" and "//keys.json" name the same
    // entry.
    while (p.startsWith(QLatin1Char('/')))
        p.remove(0, 1);
    if (p.isEmpty())
        return std::nullopt;
    const QStringList segments = p.split(QLatin1Char('/'));
    for (const QString &s : segments) {
        // An empty segment comes from a doubled or trailing slash, so "a//b" and "a/" are refused,
        // not tidied up.
        if (s.isEmpty() || s == QLatin1String(".") || s == QLatin1String(".."))
            return std::nullopt;
    }
    return p;
}

} // namespace

AssetStore::AssetStore(QString root) : m_root(std::move(root))
{
    // filePath adds the separator itself. A root of "/" becomes empty here and still gives
    // absolute paths such as "/keys.json".
    while (m_root.endsWith(QLatin1Char('/')))
        m_root.chop(1);
}

std::optional<QString> AssetStore::filePath(const QString &entryPath) const
{
    const auto entry = normalizedEntry(entryPath);
    if (!entry)
        return std::nullopt;
    const QString full = m_root + QLatin1Char('/') + *entry;
    if (!QFileInfo(full).isFile())
        return std::nullopt;
    return full;
}

bool AssetStore::contains(const QString &exactPath) const
{
    return filePath(exactPath).has_value();
}

std::optional<QByteArray> AssetStore::read(const QString &exactPath) const
{
    const auto full = filePath(exactPath);
    if (!full)
        return std::nullopt;
    QFile file(*full);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcAssets) << "cannot read asset" << exactPath << file.errorString();
        return std::nullopt;
    }
    return file.readAll();
}

std::optional<QJsonDocument> AssetStore::readJson(const QString &exactPath, QString *error) const
{
    const auto bytes = read(exactPath);
    if (!bytes) {
        if (error)
            *error = QStringLiteral("asset not found: %1").arg(exactPath);
        return std::nullopt;
    }
    QJsonParseError parseError;
    QJsonDocument doc = QJsonDocument::fromJson(*bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        if (error)
            *error = QStringLiteral("%1 is not valid JSON at offset %2: %3")
                         .arg(exactPath)
                         .arg(parseError.offset)
                         .arg(parseError.errorString());
        return std::nullopt;
    }
    return doc;
}

std::optional<Asset> AssetStore::load(const QString &requestPath, QString *error) const
{
    QString path = requestPath;
    // Chopped before decoding, so only a literal trailing slash counts, not one written as "%2F".
    if (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    // Decoding has to come before read, so that normalizedEntry sees "%2e%2e" as ".." and refuses
    // it.
    path = QUrl::fromPercentEncoding(path.toUtf8());
    if (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    if (path.isEmpty())
        path = QStringLiteral("index.html");

    // Tried in order, first readable one wins: "/docs/" gives "docs", "docs.html",
    // "docs/index.html", then "index.html". "../keys.json" fails the first three in
    // normalizedEntry and ends at the index page, so load yields nothing only if that page can't
    // be read either.
    const std::array<QString, 4> candidates{
        path,
        path + QStringLiteral(".html"),
        path + QStringLiteral("/index.html"),
        QStringLiteral("index.html"),
    };
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const QString &candidate = candidates[i];
        if (auto data = read(candidate)) {
            if (i > 0)
                qCDebug(lcAssets) << "asset" << path << "served as" << candidate;
            // The type follows the file found, not the request: "docs" served as "docs.html" is
            // "text/html".
            return Asset{QLatin1Char('/') + candidate, std::move(*data), contentTypeFor(candidate)};
        }
    }
    const QString message = QStringLiteral("asset not found: %1").arg(path);
    qCDebug(lcAssets).noquote() << message;
    if (error)
        *error = message;
    return std::nullopt;
}

QString AssetStore::contentTypeFor(const QString &path)
{
    // suffix() takes what follows the last dot, so "app.min.JS" is looked up as "js".
    const QString suffix = QFileInfo(path).suffix().toLower();
    for (const auto &ct : CONTENT_TYPES) {
        if (suffix == QLatin1String(ct.extension))
            return QString::fromLatin1(ct.type);
    }
    return QStringLiteral("application/octet-stream");
}

} // namespace zt
