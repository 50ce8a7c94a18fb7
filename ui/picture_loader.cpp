// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/picture_loader.h"

#include "assets/asset_store.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QPromise>
#include <QThreadPool>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace zt {

namespace {

/// Has `reader` read in the format that `name` gives. Where the name gives one, no image
/// plug-in is asked: with format detection on, Qt loads every plug-in (and libjpeg with one)
/// to ask each whether it reads that format, before it takes its own decoder.
void readAsNamed(QImageReader &reader, const QString &name)
{
    const QByteArray format = QFileInfo(name).suffix().toLower().toLatin1();
    reader.setFormat(format);
    reader.setAutoDetectImageFormat(format.isEmpty());
}

/// What `read` takes from the picture at this asset path, read as its name gives; an empty
/// value when the asset is missing.
template <typename Read> auto readAsset(const AssetStore &assets, const QString &path, Read read)
{
    std::optional<QByteArray> bytes = assets.read(path);
    if (!bytes)
        return decltype(read(std::declval<QImageReader &>())){};
    QBuffer buffer(&*bytes);
    QImageReader reader(&buffer);
    readAsNamed(reader, path);
    return read(reader);
}

QFuture<QImage> onThreadPool(std::function<QImage()> decode)
{
    // QThreadPool takes copyable work only; the promise is shared with it.
    auto promise = std::make_shared<QPromise<QImage>>();
    QFuture<QImage> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, decode = std::move(decode)] {
        promise->addResult(decode());
        promise->finish();
    });
    return future;
}

} // namespace

QImage PictureLoader::decode(const AssetStore &assets, const QString &path)
{
    return readAsset(assets, path, [](QImageReader &reader) { return reader.read(); });
}

QSize PictureLoader::sizeOf(const AssetStore &assets, const QString &path)
{
    return readAsset(assets, path, [](QImageReader &reader) {
        const QSize size = reader.size();
        return size.isValid() ? size : QSize();
    });
}

QFuture<QImage> PictureLoader::decodeLater(const AssetStore &assets, const QString &path)
{
    return onThreadPool([assets, path] { return decode(assets, path); });
}

QFuture<QImage> PictureLoader::decodeFileLater(const QString &fileName)
{
    return onThreadPool([fileName] {
        QImageReader reader(fileName);
        readAsNamed(reader, fileName);
        return reader.read();
    });
}

} // namespace zt
