// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the firmware image and its manifest into the build tree, for the program's resources.
//
//   make_firmware_asset OUT_DIR FILE_NAME VERSION                  stand-in image
//   make_firmware_asset OUT_DIR FILE_NAME VERSION IMAGE IDENT_HEX  a genuine image
//
// The stand-in is generated here, byte for byte the same on every build: "POT", a zero byte, a
// text that marks it as a stand-in, then a digest stream. Its identification sequence is a
// stand-in too, so no mouse's updater ever accepts it.

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <cstdio>

namespace {

constexpr qsizetype STAND_IN_SIZE = 113664;
constexpr char STAND_IN_MARK[] = "ZT460RX STAND-IN FIRMWARE IMAGE - NOT FOR A REAL MOUSE";
// "ZTSTAND": the stand-in updater identification, known only to the simulated mouse.
constexpr char STAND_IN_IDENTIFICATION[] = "5a545354414e44";

QByteArray standInImage()
{
    QByteArray image("POT", 4); // "POT" and its terminating zero byte
    image.append(STAND_IN_MARK).append('\0');
    quint32 counter = 0;
    while (image.size() < STAND_IN_SIZE) {
        if (image.size() % 4096 == 0) { // every block is marked, not only the first
            image.append(STAND_IN_MARK).append('\0');
            continue;
        }
        QByteArray seed = "zt460rx stand-in ";
        seed.append(QByteArray::number(counter++));
        image.append(QCryptographicHash::hash(seed, QCryptographicHash::Md5));
    }
    image.truncate(STAND_IN_SIZE);
    return image;
}

bool writeFile(const QString &path, const QByteArray &data)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path),
                     qPrintable(file.errorString()));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4 && argc != 6) {
        std::fprintf(stderr, "usage: %s OUT_DIR FILE_NAME VERSION [IMAGE IDENT_HEX]\n", argv[0]);
        return 2;
    }
    const QString outDir = QString::fromLocal8Bit(argv[1]);
    const QString fileName = QString::fromLocal8Bit(argv[2]);
    const QString version = QString::fromLocal8Bit(argv[3]);
    const bool standIn = argc == 4;

    QByteArray image;
    QByteArray identification;
    if (standIn) {
        image = standInImage();
        identification = QByteArray::fromHex(STAND_IN_IDENTIFICATION);
    } else {
        QFile file(QString::fromLocal8Bit(argv[4]));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read the firmware image %s: %s\n", argv[4],
                         qPrintable(file.errorString()));
            return 1;
        }
        image = file.readAll();
        const QByteArray hex(argv[5]);
        identification = QByteArray::fromHex(hex);
        if (hex.size() != 14 || identification.toHex() != hex.toLower()) {
            std::fprintf(stderr, "the identification must be 7 bytes as 14 hex digits: %s\n",
                         argv[5]);
            return 1;
        }
        if (!image.startsWith(QByteArray("POT", 4))) {
            std::fprintf(stderr, "%s does not start with \"POT\" and a zero byte\n", argv[4]);
            return 1;
        }
    }

    const QJsonObject manifest{
        {QStringLiteral("file"), fileName},
        {QStringLiteral("version"), version},
        {QStringLiteral("size"), double(image.size())},
        {QStringLiteral("md5"),
         QString::fromLatin1(QCryptographicHash::hash(image, QCryptographicHash::Md5).toHex())},
        {QStringLiteral("identification"), QString::fromLatin1(identification.toHex())},
        {QStringLiteral("standIn"), standIn},
    };
    if (!QDir().mkpath(outDir))
        return 1;
    if (!writeFile(outDir + QLatin1Char('/') + fileName, image))
        return 1;
    if (!writeFile(outDir + QStringLiteral("/manifest.json"), QJsonDocument(manifest).toJson()))
        return 1;
    return 0;
}
