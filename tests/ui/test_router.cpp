// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/asset_store.h"
#include "ui/router.h"

#include <QTest>

using namespace zt;

// Checks how URLs become routes and how product names become detail URLs. One table lists URLs
// with the page and decoded name they must give; the other lists names with their exact encoded
// URL, which is then resolved again to get the name back. Each row builds its own router over the
// shared asset store, so no row depends on another.
class TestRouter : public QObject
{
    Q_OBJECT
private slots:
    void resolve_data();
    void resolve();
    void detailUrlRoundTrips_data();
    void detailUrlRoundTrips();

private:
    AssetStore m_assets;
};

void TestRouter::resolve_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("productName");

    // The page travels through the table as an int, and resolve() casts the result the same way
    // before comparing.
    const int home = int(Route::Page::Home);
    const int detail = int(Route::Page::Detail);
    QTest::newRow("root") << "/" << home << "";
    QTest::newRow("empty") << "" << home << "";
    QTest::newRow("index document") << "/index.html" << home << "";
    QTest::newRow("detail") << "/detail?productName=ZT460RX" << detail << "ZT460RX";
    QTest::newRow("detail slash") << "/detail/?productName=ZT460RX" << detail << "ZT460RX";
    QTest::newRow("detail document") << "/detail.html?productName=A" << detail << "A";
    // %65 is the letter e, so the path has to be decoded before it is matched.
    QTest::newRow("detail encoded path") << "/d%65tail?productName=A" << detail << "A";
    QTest::newRow("no name") << "/detail" << detail << "";
    QTest::newRow("empty name") << "/detail?productName=" << detail << "";
    // %20, %26 and %2B decode to a space, & and +. The name must be split off before decoding, or
    // the & would end it early.
    QTest::newRow("encoded name") << "/detail?productName=ZT460RX%20Gaming%20Mouse%20%26%20Co%2B"
                                  << detail << "ZT460RX Gaming Mouse & Co+";
    // A bare + in the query means a space; a real plus has to arrive as %2B, as in the row above.
    QTest::newRow("plus is space") << "/detail?productName=A+B" << detail << "A B";
    QTest::newRow("utf-8 name") << "/detail?productName=%E6%97%A0%E7%BA%BF" << detail
                                << QString::fromUtf8("无线");
    QTest::newRow("other parameters") << "/detail?x=1&productName=M&y=2#top" << detail << "M";
    // An unknown path falls back to home; of these rows, only "/404" leads to the not-found page.
    QTest::newRow("unknown route") << "/settings/advanced" << home << "";
    QTest::newRow("data file is no page") << "/keys.json" << home << "";
    QTest::newRow("not found document") << "/404" << int(Route::Page::NotFound) << "";
}

void TestRouter::resolve()
{
    QFETCH(QString, url);
    QFETCH(int, page);
    QFETCH(QString, productName);
    const Route route = Router(&m_assets).resolve(url);
    QCOMPARE(int(route.page), page);
    QCOMPARE(route.productName, productName);
    // The route keeps the URL as it was given, neither decoded nor normalised.
    QCOMPARE(route.url, url);
}

void TestRouter::detailUrlRoundTrips_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("url");
    QTest::newRow("plain") << "ZT460RX"
                           << "/detail?productName=ZT460RX";
    // A + left bare would come back as a space, and a bare & or # would cut the name short.
    QTest::newRow("reserved") << "A B&C=D?E#F/G+H"
                              << "/detail?productName=A%20B%26C%3DD%3FE%23F%2FG%2BH";
    QTest::newRow("kept marks") << "a-b_c.d!e~f*g'h(i)"
                                << "/detail?productName=a-b_c.d!e~f*g'h(i)";
    QTest::newRow("utf-8") << QString::fromUtf8("无线") << "/detail?productName=%E6%97%A0%E7%BA%BF";
    QTest::newRow("empty") << ""
                           << "/detail?productName=";
}

void TestRouter::detailUrlRoundTrips()
{
    QFETCH(QString, name);
    QFETCH(QString, url);
    // Pins the exact spelling, since a round trip alone would also accept other encodings.
    QCOMPARE(Router::detailUrl(name), url);
    const Route route = Router(&m_assets).resolve(url);
    QCOMPARE(route.page, Route::Page::Detail);
    QCOMPARE(route.productName, name);
}

QTEST_GUILESS_MAIN(TestRouter)
#include "test_router.moc"
