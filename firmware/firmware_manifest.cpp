// SPDX-License-Identifier: GPL-3.0-or-later
#include "firmware/firmware_manifest.h"

#include <QCryptographicHash>
#include <QJsonObject>

namespace zt {

namespace {

// Accepts exactly 2 * `length` hex digits in either case; a missing or non-text member reads as an
// empty text and fails the length test.
std::optional<QByteArray> hexMember(const QJsonObject &o, const char *key, qsizetype length)
{
    const QString text = o.value(QLatin1String(key)).toString();
    const QByteArray bytes = QByteArray::fromHex(text.toLatin1());
    // fromHex() skips characters that are no hex digits and pads an odd count, so sizes alone
    // prove little: 31 digits and a "g" still make 16 bytes. Encoding the bytes again and
    // comparing catches that.
    if (text.size() != 2 * length || bytes.size() != length ||
        bytes.toHex() != text.toLower().toLatin1())
        return std::nullopt;
    return bytes;
}

} // namespace

std::optional<FirmwareManifest> FirmwareManifest::fromJson(const QJsonDocument &document,
                                                           QString *error)
{
    auto fail = [error](const QString &what) -> std::optional<FirmwareManifest> {
        if (error)
            *error = QStringLiteral("firmware manifest: ") + what;
        return std::nullopt;
    };
    if (!document.isObject())
        return fail(QStringLiteral("not a JSON object"));
    const QJsonObject o = document.object();

    FirmwareManifest m;
    m.file = o.value(QLatin1String("file")).toString();
    m.version = o.value(QLatin1String("version")).toString();
    if (m.file.isEmpty() || m.version.isEmpty())
        return fail(QStringLiteral("\"file\" and \"version\" must be texts"));
    // A missing or non-numeric member reads as -1 and is refused below; so is a fraction, as 10.5
    // differs from its truncated 10. Zero passes.
    const double size = o.value(QLatin1String("size")).toDouble(-1);
    if (size < 0 || size != qint64(size))
        return fail(QStringLiteral("\"size\" must be a whole number of bytes"));
    m.size = qint64(size);
    const auto md5 = hexMember(o, "md5", 16);
    if (!md5)
        return fail(QStringLiteral("\"md5\" must be 32 hex digits"));
    m.md5 = *md5;
    const auto ident = hexMember(o, "identification", IDENTIFICATION_LENGTH);
    if (!ident)
        return fail(QStringLiteral("\"identification\" must be 14 hex digits"));
    m.identification = *ident;
    // Checked for its type first, since toBool() would turn a missing or mistyped member into
    // false, and FirmwareOffer::decide() would then treat the image as a real one.
    if (!o.value(QLatin1String("standIn")).isBool())
        return fail(QStringLiteral("\"standIn\" must be true or false"));
    m.standIn = o.value(QLatin1String("standIn")).toBool();
    return m;
}

bool FirmwareManifest::matches(const QByteArray &image) const
{
    // The size is compared first, so an image of another length is refused without being hashed.
    return image.size() == size && QCryptographicHash::hash(image, QCryptographicHash::Md5) == md5;
}

} // namespace zt
