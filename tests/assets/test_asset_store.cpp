// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/asset_store.h"

#include <QDirIterator>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace zt;

class TestAssetStore : public QObject
{
    Q_OBJECT
private slots:
    void resolvesRoutes_data();
    void resolvesRoutes();
    void contentTypes_data();
    void contentTypes();
    void readIsExact();
    void staysInsideItsRoot();
    void failsWithoutStartDocument();
    void everyJsonFileParses();
};

void TestAssetStore::resolvesRoutes_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("served");

    QTest::newRow("root") << "/"
                          << "/index.html";
    QTest::newRow("empty") << ""
                           << "/index.html";
    QTest::newRow("route") << "/detail"
                           << "/detail.html";
    QTest::newRow("route with slash") << "/detail/"
                                      << "/detail.html";
    QTest::newRow("by name") << "/404.html"
                             << "/404.html";
    QTest::newRow("by name without extension") << "/404"
                                               << "/404.html";
    QTest::newRow("unknown route") << "/no/such/page"
                                   << "/index.html";
    QTest::newRow("data file") << "/keys.json"
                               << "/keys.json";
    QTest::newRow("percent-encoded") << "/mouse%5Finfo%5Fmouseproduct.json"
                                     << "/mouse_info_mouseproduct.json";
    QTest::newRow("without leading slash") << "detail"
                                           << "/detail.html";
}

void TestAssetStore::resolvesRoutes()
{
    QFETCH(QString, request);
    QFETCH(QString, served);
    AssetStore store;
    QString error;
    const auto asset = store.load(request, &error);
    QVERIFY2(asset, qPrintable(error));
    QCOMPARE(asset->path, served);
    QCOMPARE(asset->data, *store.read(served));
}

void TestAssetStore::contentTypes_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("type");
    QTest::newRow("html") << "/index.html"
                          << "text/html";
    QTest::newRow("json") << "/keys.json"
                          << "application/json";
    QTest::newRow("svg") << "/svgs/new.svg"
                         << "image/svg+xml";
    QTest::newRow("png") << "/products/mouse_q27.png"
                         << "image/png";
    QTest::newRow("ico") << "/favicon.ico"
                         << "image/x-icon";
    QTest::newRow("route data") << "/index.txt"
                                << "text/plain";
    QTest::newRow("style sheet") << "/a/b.CSS"
                                 << "text/css";
    QTest::newRow("script") << "/a/b.js"
                            << "text/javascript";
}

void TestAssetStore::contentTypes()
{
    QFETCH(QString, path);
    QFETCH(QString, type);
    QCOMPARE(AssetStore::contentTypeFor(path), type);
}

void TestAssetStore::readIsExact()
{
    AssetStore store;
    QVERIFY(store.read("/keys.json"));
    QVERIFY(store.read("keys.json"));
    QVERIFY(!store.read("/keys"));
    QVERIFY(!store.read("/detail"));
    QVERIFY(!store.read("/"));
    QString error;
    QVERIFY(!store.readJson("/nothing.json", &error));
    QCOMPARE(error, QStringLiteral("asset not found: /nothing.json"));
}

void TestAssetStore::staysInsideItsRoot()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QDir(dir.path()).mkdir("root");
    QFile outside(dir.filePath("secret.json"));
    QVERIFY(outside.open(QIODevice::WriteOnly));
    outside.write("{}");
    outside.close();
    QFile index(dir.filePath("root/index.html"));
    QVERIFY(index.open(QIODevice::WriteOnly));
    index.write("home");
    index.close();

    AssetStore store(dir.filePath("root"));
    QVERIFY(!store.read("/../secret.json"));
    QVERIFY(!store.read("/./../secret.json"));
    const auto asset = store.load("/%2E%2E/secret.json");
    QVERIFY(asset);
    QCOMPARE(asset->path, QStringLiteral("/index.html"));
}

void TestAssetStore::failsWithoutStartDocument()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    AssetStore store(dir.path());
    QString error;
    QVERIFY(!store.load("/detail/", &error));
    QCOMPARE(error, QStringLiteral("asset not found: detail"));
}

void TestAssetStore::everyJsonFileParses()
{
    AssetStore store;
    int count = 0;
    QDirIterator it(store.root(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        if (!file.endsWith(QLatin1String(".json")))
            continue;
        const QString path = file.mid(store.root().size());
        QString error;
        const auto doc = store.readJson(path, &error);
        QVERIFY2(doc, qPrintable(error));
        QVERIFY2(doc->isObject(), qPrintable(path));
        ++count;
    }
    QVERIFY(count >= 3);
}

QTEST_GUILESS_MAIN(TestAssetStore)
#include "test_asset_store.moc"
