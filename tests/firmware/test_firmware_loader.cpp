// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/asset_store.h"
#include "firmware/firmware_loader.h"
#include "firmware/firmware_version.h"

#include <QCryptographicHash>
#include <QJsonObject>
#include <QTest>

using namespace zt;

namespace {

// Checks that the carried firmware image and its manifest agree, and that loader and manifest
// parser refuse bad input with a usable message. The loading tests go through FirmwareLoader over
// an AssetStore, so they depend on the real assets. The manifest tests start from the small valid
// object built here, whose size and md5 describe the four bytes "POT\0", and spoil one key at a
// time. The tests share no state, so their order does not matter.
QJsonObject validManifest()
{
    return QJsonObject{
        {"file", "x.fot"},
        {"version", "3.2.2"},
        {"size", 4},
        {"md5", QString::fromLatin1(
                    QCryptographicHash::hash("POT\0"_qba, QCryptographicHash::Md5).toHex())},
        {"identification", "0102030405060a"},
        {"standIn", false},
    };
}

} // namespace

class TestFirmwareLoader : public QObject
{
    Q_OBJECT
private slots:
    // The image, its manifest and the two constants have to change together: a new image with an
    // old LATEST_FIRMWARE_VERSION fails here.
    void shippedImageMatchesItsManifest()
    {
        const AssetStore assets;
        const FirmwareLoader loader(&assets);
        QString error;
        const auto image = loader.loadFirmware(QString::fromLatin1(FIRMWARE_IMAGE_ADDRESS), &error);
        QVERIFY2(image, qPrintable(error));
        const auto manifest = loader.loadManifest(&error);
        QVERIFY2(manifest, qPrintable(error));
        QVERIFY(manifest->matches(*image));
        QCOMPARE(manifest->version, QString::fromLatin1(LATEST_FIRMWARE_VERSION));
        QVERIFY(QString::fromLatin1(FIRMWARE_IMAGE_ADDRESS).endsWith(manifest->file));
        QCOMPARE(manifest->identification.size(), 7);
        QVERIFY(image->startsWith("POT\0"_qba));
        if (manifest->standIn) {
            // A manifest marked standIn must come with an image of exactly this size that carries
            // the marker text, so the flag cannot stay set on other bytes unnoticed.
            QCOMPARE(image->size(), 113664);
            QVERIFY(image->contains("STAND-IN"));
        }
    }

    void addressResolvesAgainstTheDevicePage_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("relative") << QString::fromLatin1(FIRMWARE_IMAGE_ADDRESS);
        QTest::newRow("absolute") << "/" + QString::fromLatin1(FIRMWARE_IMAGE_ADDRESS);
        QTest::newRow("dot segment") << "./" + QString::fromLatin1(FIRMWARE_IMAGE_ADDRESS);
    }
    void addressResolvesAgainstTheDevicePage()
    {
        QFETCH(QString, address);
        const AssetStore assets;
        QVERIFY(FirmwareLoader(&assets).loadFirmware(address));
    }

    void missingImage()
    {
        const AssetStore assets;
        QString error;
        QVERIFY(!FirmwareLoader(&assets).loadFirmware("firmware/none.fot", &error));
        QCOMPARE(error, QStringLiteral("加载文件失败: Not Found (404)"));
        QVERIFY(!FirmwareLoader(&assets).loadFirmware(QString(), &error));
        // The same error string is passed again, so this also shows that the second failure
        // replaces the first message.
        QCOMPARE(error, QStringLiteral("无法从 URL 加载文件: "));
    }

    void manifestIsChecked_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::newRow("md5 too short") << "md5" << QJsonValue("abcd");
        // Has the right length of 32 characters, so only a check of the digits can refuse it.
        QTest::newRow("md5 not hex") << "md5" << QJsonValue(QString(32, 'x'));
        QTest::newRow("identification of 6 bytes")
            << "identification" << QJsonValue("010203040506");
        QTest::newRow("size negative") << "size" << QJsonValue(-1);
        QTest::newRow("size fraction") << "size" << QJsonValue(1.5);
        // Undefined is the sign for "remove the key"; manifestIsChecked() tests for it before
        // assigning.
        QTest::newRow("standIn missing") << "standIn" << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("version missing") << "version" << QJsonValue(QJsonValue::Undefined);
    }
    void manifestIsChecked()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        // The unspoiled object must parse first, otherwise a refusal below would not prove that
        // the changed key caused it.
        QVERIFY(FirmwareManifest::fromJson(QJsonDocument(validManifest())));
        QJsonObject o = validManifest();
        if (value.isUndefined())
            o.remove(key);
        else
            o[key] = value;
        QString error;
        QVERIFY(!FirmwareManifest::fromJson(QJsonDocument(o), &error));
        QVERIFY2(error.contains(key), qPrintable(error));
    }

    void matchesChecksSizeAndDigest()
    {
        const auto m = FirmwareManifest::fromJson(QJsonDocument(validManifest()));
        QVERIFY(m->matches("POT\0"_qba));
        // Same size, other digest; the next line has five bytes against the manifest's 4. The _qba
        // literal keeps the embedded zero bytes, which a plain C string would cut off.
        QVERIFY(!m->matches("POT\1"_qba));
        QVERIFY(!m->matches("POT\0\0"_qba));
    }
};

QTEST_GUILESS_MAIN(TestFirmwareLoader)
#include "test_firmware_loader.moc"
