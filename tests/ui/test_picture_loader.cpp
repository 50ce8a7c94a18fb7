// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures decoded by the format their names give: no image plug-in is loaded for them.
#include "assets/asset_store.h"
#include "ui/picture_loader.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace zt;

namespace {

// Checks that pictures are decoded according to the format in their file name, both from the asset
// store and from a file on disk, at once or through a future. The bundled logo serves both tests:
// one decodes it and then looks for image plug-ins in the process, the other writes its bytes
// under different names.
const QString LOGO = QStringLiteral("/logo.png");

/// Whether an image format plug-in is mapped into this process (Linux's own account of it).
bool imagePluginLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    // A file that cannot be opened also yields false, so the caller first makes sure that it
    // exists.
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
}

} // namespace

class TestPictureLoader : public QObject
{
    Q_OBJECT
private slots:
    void decodesWithoutImagePlugins();
    void fileIsDecodedByItsName_data();
    void fileIsDecodedByItsName();
};

void TestPictureLoader::decodesWithoutImagePlugins()
{
    if (!QFile::exists(QStringLiteral("/proc/self/maps")))
        QSKIP("needs Linux's /proc/self/maps");
    const AssetStore assets;
    const QImage logo = PictureLoader::decode(assets, LOGO);
    QVERIFY(!logo.isNull());
    QCOMPARE(PictureLoader::sizeOf(assets, LOGO), logo.size());
    QFuture<QImage> later = PictureLoader::decodeLater(assets, LOGO);
    later.waitForFinished();
    QCOMPARE(later.result().size(), logo.size());
    // Asked last, so a plug-in loaded by any of the three calls above would still show in the map.
    QVERIFY(!imagePluginLoaded());
}

void TestPictureLoader::fileIsDecodedByItsName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("decoded");
    QTest::newRow("named for its format") << "picture.png" << true;
    // The bytes are PNG but the name calls for JPEG, so the result is a null image; the name is
    // not overruled by the content.
    QTest::newRow("named for another format") << "picture.jpg" << false;
    QTest::newRow("no format in the name: told by its bytes") << "picture" << true;
}

void TestPictureLoader::fileIsDecodedByItsName()
{
    QFETCH(QString, name);
    QFETCH(bool, decoded);
    const AssetStore assets;
    const std::optional<QByteArray> png = assets.read(LOGO);
    QVERIFY(png);
    QTemporaryDir dir;
    QFile file(dir.filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(*png);
    // Flushes the bytes to disk before the loader opens the file by its path.
    file.close();
    QFuture<QImage> picture = PictureLoader::decodeFileLater(file.fileName());
    picture.waitForFinished();
    QCOMPARE(!picture.result().isNull(), decoded);
}

QTEST_MAIN(TestPictureLoader)
#include "test_picture_loader.moc"
