// SPDX-License-Identifier: GPL-3.0-or-later
#include "buttons/key_code_mime.h"

#include "storage/ordered_json.h"

#include <QCborMap>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>

namespace zt {

QMimeData *makeKeyCodeMimeData(const KeyCodePayload &payload)
{
    // Members in the order the macro list writes them too, so both drags carry the same text.
    QCborMap object;
    object.insert(QStringLiteral("type"), payload.action.type);
    object.insert(QStringLiteral("keyName"), payload.keyName);
    object.insert(QStringLiteral("code1"), payload.action.code1);
    object.insert(QStringLiteral("code2"), payload.action.code2);
    object.insert(QStringLiteral("code3"), payload.action.code3);
    auto *data = new QMimeData;
    data->setData(QString::fromLatin1(KEY_CODE_MIME_TYPE), OrderedJson::write(QCborValue(object)));
    return data;
}

std::optional<KeyCodePayload> readKeyCodeMimeData(const QMimeData &data)
{
    const QString format = QString::fromLatin1(KEY_CODE_MIME_TYPE);
    if (!data.hasFormat(format))
        return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(data.data(format), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const auto number = [&object](const char *name) {
        return object.value(QLatin1String(name)).toInt();
    };
    KeyCodePayload payload;
    payload.action = {number("type"), number("code1"), number("code2"), number("code3")};
    // Each value is one byte in the mouse's table; a larger one would be cut, not kept.
    for (const int value :
         {payload.action.type, payload.action.code1, payload.action.code2, payload.action.code3})
        if (value < 0 || value > 255)
            return std::nullopt;
    payload.keyName = object.value(QLatin1String("keyName")).toString();
    return payload;
}

} // namespace zt
