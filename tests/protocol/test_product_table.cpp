// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/product_table.h"

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

using namespace zt;

class TestProductTable : public QObject
{
    Q_OBJECT
private slots:
    void findsProduct_data();
    void findsProduct();
    void definitionHoldsProductDefaults();
    void definitionContent();
    void damagedDefinitionFails_data();
    void damagedDefinitionFails();
};

// Cable name, receiver name, empty text and a lower-case name must all resolve to the same entry,
// so callers can look up a name without handling a failed search for these cases.
void TestProductTable::findsProduct_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("cable") << "ZT460RX Gaming Mouse";
    QTest::newRow("receiver") << "USB DONGLE";
    QTest::newRow("empty") << "";
    QTest::newRow("lower case") << "zt460rx";
}

void TestProductTable::findsProduct()
{
    QFETCH(QString, name);
    const ProductEntry entry = findProduct(name);
    QCOMPARE(entry.id, QStringLiteral("ZT460RX"));
    QCOMPARE(entry.displayName, QStringLiteral("ZT460RX"));
    QCOMPARE(entry.configFile, QStringLiteral("mouse_info_mouseproduct"));
}

void TestProductTable::definitionHoldsProductDefaults()
{
    // A default-constructed store must supply a usable definition by itself.
    // damagedDefinitionFails passes a directory instead to control what is loaded.
    const auto defaults = loadProductDefaults(AssetStore(), QStringLiteral("USB DONGLE"));
    // QVERIFY leaves the test on failure, so the dereferences below are reached only with a value
    // present.
    QVERIFY(defaults);
    QCOMPARE(defaults->config, DeviceSettings::productDefaults());
    QCOMPARE(defaults->keys.size(), 10);
    QCOMPARE(defaults->keysLayout.size(), 10);
    QCOMPARE(defaults->dpi.size(), 6);
    QCOMPARE(defaults->dpiConfig.value("max").toInt(), 10000);
}

void TestProductTable::definitionContent()
{
    const auto definition = loadProductDefinition(AssetStore(), defaultProduct());
    QVERIFY(definition);
    QCOMPARE(definition->value("name").toString(), QStringLiteral("Mouse"));
    QCOMPARE(definition->value("type").toString(), QStringLiteral("V1"));

    // The factory button table, in slot order, as the mouse's built-in slot table has it.
    const QList<QList<int>> factory{{32, 1, 0},  {32, 2, 0},  {32, 4, 0},  {32, 8, 0},
                                    {32, 16, 0}, {33, 85, 0}, {33, 56, 1}, {33, 56, 255},
                                    {240, 1, 1}, {240, 1, 2}};
    const QJsonArray keys =
        definition->value("DefaultProfile").toObject().value("mouseKeys").toArray();
    // A missing slot would not pass unnoticed: QJsonArray::at yields an undefined value past the
    // end, which reads as index 0 and fails against 9, for example.
    for (int i = 0; i < 10; ++i) {
        const QJsonObject k = keys.at(i).toObject();
        QCOMPARE(k.value("index").toInt(), i);
        QCOMPARE(k.value("keyValue").toInt(), i);
        QCOMPARE((QList<int>{k.value("type").toInt(), k.value("code1").toInt(),
                             k.value("code2").toInt()}),
                 factory.at(i));
        // The fallback of -1 separates a key that is absent from one that is present and 0; only
        // the latter passes.
        QCOMPARE(k.value("code3").toInt(-1), 0);
        QVERIFY(!k.value("lang").toString().isEmpty());
    }

    const QJsonArray layout = definition->value("keysLayout").toArray();
    for (const auto &v : layout) {
        const QJsonObject spot = v.toObject();
        // Comparing two booleans with != is an exclusive or: each spot names a left or a right
        // position, and having both or neither fails.
        QVERIFY2(spot.contains("keyLeft") != spot.contains("keyRight"),
                 qPrintable(spot.value("keyName").toString()));
    }
    QCOMPARE(layout.at(9).toObject().value("keyTop").toInt(), 195);

    const QJsonArray dpi = definition->value("dpi").toArray();
    for (int i = 0; i < dpi.size(); ++i) {
        const QJsonObject group = dpi.at(i).toObject();
        // The key is the position as text while dpiIndex is the same position as a number, so
        // group 2 holds "2" and 2.
        QCOMPARE(group.value("key").toString(), QString::number(i));
        QCOMPARE(group.value("dpiIndex").toInt(), i);
        // The background is the stage colour with "1a" appended, so a colour of "#102030" needs
        // "#1020301a".
        QCOMPARE(group.value("dpiBgColor").toString(),
                 group.value("dpiColor").toString() + QStringLiteral("1a"));
    }
}

// The rows fail at different points: no file, text cut off mid-array, an object without content,
// and valid JSON whose root is not an object.
void TestProductTable::damagedDefinitionFails_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no file at all
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("not JSON") << QByteArray("{\"dpi\": [");
    QTest::newRow("empty object") << QByteArray("{}");
    QTest::newRow("a list") << QByteArray("[1, 2]");
}

void TestProductTable::damagedDefinitionFails()
{
    QFETCH(QByteArray, content);
    // Each row gets its own directory, removed when the test leaves scope, so no file carries over
    // to the "missing" case.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    if (!content.isEmpty()) {
        // The name must be the entry's configFile plus ".json", or the content would not be found
        // and each row would repeat the missing-file case. The QFile closes at the end of this
        // block, which flushes the content before it is loaded.
        QFile file(dir.filePath("mouse_info_mouseproduct.json"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    const AssetStore assets(dir.path());
    QString error;
    QVERIFY(!loadProductDefinition(assets, findProduct("ZT460RX"), &error));
    // All four kinds of damage give the same message, which carries the product and not the cause.
    QCOMPARE(error, QStringLiteral("Invalid config file format for ZT460RX"));
    QVERIFY(!loadProductDefaults(assets, "ZT460RX"));
}

QTEST_GUILESS_MAIN(TestProductTable)
#include "test_product_table.moc"
