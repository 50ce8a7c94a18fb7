// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCborArray>
#include <QCborMap>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <optional>

namespace zt {

/// The four bytes of one button slot as the mouse keeps them: kind, then three values.
struct ButtonAction
{
    int type = 0;
    int code1 = 0;
    int code2 = 0;
    int code3 = 0;

    friend bool operator==(const ButtonAction &, const ButtonAction &) = default;
};

/// Action kinds of the type byte.
namespace ButtonActionType {
inline constexpr int None = 0;
inline constexpr int Keyboard = 16;
inline constexpr int MouseButton = 32;
inline constexpr int MouseFunction = 33;
inline constexpr int Media = 48;
inline constexpr int Macro = 112;
inline constexpr int Dpi = 240;
inline constexpr int Empty = 255;
} // namespace ButtonActionType

/// What the page keeps for one button slot: the slot, its labels and its action.
struct ButtonActionRecord
{
    int index = 0;
    int keyValue = 0;
    QString keyName;
    QString lang;
    int type = 0;
    int code1 = 0;
    int code2 = 0;
    int code3 = 0;

    /// The four bytes that reach the mouse.
    ButtonAction action() const { return {type, code1, code2, code3}; }
    /// Replaces the four action bytes, keeping slot and labels.
    void setAction(const ButtonAction &a);
    /// A macro action's label is the macro's name and is shown as it stands; any other label
    /// may be a message key.
    bool labelIsLiteral() const { return type == ButtonActionType::Macro; }

    /// Members a file gave the record that this program does not use, kept in the file's order
    /// so that a configuration passes through store and export as it came.
    QCborMap extra;

    /// The record with the members index, keyValue, keyName, lang, type, code1, code2, code3,
    /// then the kept ones in their order.
    QCborMap toOrdered() const;
    /// The same as a JSON object (whose members Qt sorts by name).
    QJsonObject toJson() const { return toOrdered().toJsonObject(); }
    /// Reads a record; numbers may also be given as decimal text; other members are kept in
    /// `extra`. Yields nothing (and an error text naming the member) when the value is no
    /// object or a member is missing or out of range.
    static std::optional<ButtonActionRecord> fromOrdered(const QCborValue &value,
                                                         QString *error = nullptr);
    /// The same for a JSON value.
    static std::optional<ButtonActionRecord> fromJson(const QJsonValue &value,
                                                      QString *error = nullptr)
    {
        return fromOrdered(QCborValue::fromJsonValue(value), error);
    }

    friend bool operator==(const ButtonActionRecord &, const ButtonActionRecord &) = default;
};

/// The button table: ten records in slot order.
using ButtonTable = QList<ButtonActionRecord>;

/// The table as a list of records in their member order.
QCborArray buttonTableToOrdered(const ButtonTable &table);
/// The table as a JSON array of records.
QJsonArray buttonTableToJson(const ButtonTable &table);
/// Reads a list of records; nothing (and an error text that names the record, as in
/// "mouseKeys[3].type: ...") when any element is faulty.
std::optional<ButtonTable> buttonTableFromOrdered(const QCborValue &value,
                                                  QString *error = nullptr);
/// The same for a JSON array.
std::optional<ButtonTable> buttonTableFromJson(const QJsonValue &value, QString *error = nullptr);

} // namespace zt
