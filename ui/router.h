// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace zt {

class AssetStore;

/// A resolved page address.
struct Route
{
    enum class Page
    {
        Home,
        Detail,
        NotFound
    };

    Page page = Page::Home;
    QString url;         ///< the address as requested
    QString path;        ///< the requested path, without query and fragment
    QString document;    ///< the document it resolved to ("/index.html", "/detail.html", ...)
    QString productName; ///< the device page's `productName` parameter, decoded; empty if absent

    /// A query parameter, decoded; empty when absent.
    QString queryValue(const QString &name) const;

    QList<QPair<QString, QString>> query; ///< decoded parameters in their order
};

/// Resolves page addresses to the two pages of the program as the asset store resolves paths:
/// "/detail" and "/detail/" are the device page, "/" and any route that names no document are
/// the home page, and "/404" is the not-found document.
class Router
{
public:
    explicit Router(const AssetStore *assets);

    /// The page of an address such as "/", "/detail?productName=ZT460RX%20Mouse".
    Route resolve(const QString &url) const;

    /// The device page's address for a product name, URI-encoded as a page component.
    static QString detailUrl(const QString &productName);
    /// Decodes a query string ("a=1&b=x%20y"): "+" is a space, percent escapes are UTF-8.
    static QList<QPair<QString, QString>> parseQuery(const QString &query);

private:
    const AssetStore *m_assets;
};

} // namespace zt
