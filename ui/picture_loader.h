// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFuture>
#include <QImage>
#include <QString>

namespace zt {

class AssetStore;

/// Decodes the program's raster pictures by the format their names give, so that no image
/// plug-in is loaded to guess the format or to say whether it reads it; a picture whose bytes
/// are not in that format is undecodable. A large picture can be decoded on the thread pool: the
/// window then paints its first frame without waiting for it.
namespace PictureLoader {

/// The picture at this exact asset path; a null image when it is missing or undecodable.
QImage decode(const AssetStore &assets, const QString &path);
/// The same, decoded on the global thread pool.
QFuture<QImage> decodeLater(const AssetStore &assets, const QString &path);
/// The size of the picture at this asset path, read from its header alone; empty when it is
/// missing or unreadable.
QSize sizeOf(const AssetStore &assets, const QString &path);
/// A picture file (a path, or a resource starting with ":/"), decoded on the thread pool.
QFuture<QImage> decodeFileLater(const QString &fileName);

} // namespace PictureLoader

} // namespace zt
