#include "ui/picture_loader.h"

#include "assets/asset_store.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QPromise>
#include <QThreadPool>
#include <functional>
#include <memory>

namespace zt {

namespace {

QByteArray formatOf(const QString &name)
{
    return QFileInfo(name).suffix().toLower().toLatin1();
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
    const auto bytes = assets.read(path);
    if (!bytes)
        return {};
    const QByteArray format = formatOf(path);
    return QImage::fromData(*bytes, format.isEmpty() ? nullptr : format.constData());
}

QSize PictureLoader::sizeOf(const AssetStore &assets, const QString &path)
{
    auto bytes = assets.read(path);
    if (!bytes)
        return {};
    QBuffer buffer(&*bytes);
    const QImageReader reader(&buffer, formatOf(path));
    return reader.size().isValid() ? reader.size() : QSize();
}

QFuture<QImage> PictureLoader::decodeLater(const AssetStore &assets, const QString &path)
{
    return onThreadPool([assets, path] { return decode(assets, path); });
}

QFuture<QImage> PictureLoader::decodeFileLater(const QString &fileName)
{
    return onThreadPool([fileName] {
        const QByteArray format = formatOf(fileName);
        return QImage(fileName, format.isEmpty() ? nullptr : format.constData());
    });
}

} // namespace zt
