// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/router.h"

#include "assets/asset_store.h"

#include <QLoggingCategory>
#include <QUrl>

Q_LOGGING_CATEGORY(lcRouter, "zt.ui")

namespace zt {

// The first match wins: with "a=1&a=2", asking for "a" gives "1". A parameter without a value
// reads the same as an absent one.
QString Route::queryValue(const QString &name) const
{
    for (const auto &[key, value] : query) {
        if (key == name)
            return value;
    }
    return {};
}

Router::Router(const AssetStore *assets) : m_assets(assets) {}

QList<QPair<QString, QString>> Router::parseQuery(const QString &query)
{
    QList<QPair<QString, QString>> items;
    const QStringList parts = query.split(QLatin1Char('&'), Qt::SkipEmptyParts);
    for (QString part : parts) {
        // Done before the percent decoding, so that an escaped plus ("%2B") stays a plus.
        part.replace(QLatin1Char('+'), QLatin1Char(' '));
        // Only the first "=" separates: "a=b=c" gives "a" and "b=c", and a bare "a" gets an empty
        // value. Splitting before decoding keeps an escaped "&" or "=" inside its value.
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        const QString key = eq < 0 ? part : part.left(eq);
        const QString value = eq < 0 ? QString() : part.mid(eq + 1);
        items.append(
            {QUrl::fromPercentEncoding(key.toUtf8()), QUrl::fromPercentEncoding(value.toUtf8())});
    }
    return items;
}

// A space becomes "%20" and a plus "%2B", so parseQuery gives back the same name.
QString Router::detailUrl(const QString &productName)
{
    // The characters a page component leaves as they are: A-Z a-z 0-9 - _ . ! ~ * ' ( )
    return QStringLiteral("/detail?productName=") +
           QString::fromLatin1(QUrl::toPercentEncoding(productName, "!*'()"));
}

Route Router::resolve(const QString &url) const
{
    Route route;
    route.url = url;
    QString rest = url;
    // The fragment goes first, so a "?" after the "#" starts no query.
    const qsizetype hash = rest.indexOf(QLatin1Char('#'));
    if (hash >= 0)
        rest.truncate(hash);
    const qsizetype question = rest.indexOf(QLatin1Char('?'));
    route.path = question < 0 ? rest : rest.left(question);
    if (question >= 0)
        route.query = parseQuery(rest.mid(question + 1));

    QString error;
    // Without an asset store every address falls back to the home page.
    const auto asset = m_assets ? m_assets->load(route.path, &error) : std::nullopt;
    if (!asset) {
        qCWarning(lcRouter) << "route" << route.path << "resolves to nothing:" << error
                            << "- showing the home page";
        route.document = QStringLiteral("/index.html");
    } else {
        route.document = asset->path;
    }

    // Decided by the document found, not by the path typed, so all spellings that the store
    // resolves to one document open the same page.
    if (route.document == QLatin1String("/detail.html")) {
        route.page = Route::Page::Detail;
        route.productName = route.queryValue(QStringLiteral("productName"));
    } else if (route.document == QLatin1String("/404.html")) {
        route.page = Route::Page::NotFound;
    } else {
        // Any other file (a picture, a data file) is no page: the start document is shown.
        route.page = Route::Page::Home;
        route.document = QStringLiteral("/index.html");
    }
    return route;
}

} // namespace zt
