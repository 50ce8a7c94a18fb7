// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "buttons/button_action.h"

#include <QString>
#include <optional>

class QMimeData;

namespace zt {

/// What a dragged function carries to a hot spot: the label the slot gets and its action.
struct KeyCodePayload
{
    QString keyName;
    ButtonAction action;
};

/// The drag data format of assignable functions (system, keyboard and command entries, macros).
inline constexpr char KEY_CODE_MIME_TYPE[] = "keyCode";

/// Drag data holding `payload` under "keyCode" as the JSON text of an object with the members
/// type, keyName, code1, code2, code3; the caller (usually a QDrag) owns it.
QMimeData *makeKeyCodeMimeData(const KeyCodePayload &payload);

/// The payload of drag data; nothing when it has no "keyCode" item, the item is no JSON object
/// or a value does not fit the byte it goes to.
std::optional<KeyCodePayload> readKeyCodeMimeData(const QMimeData &data);

} // namespace zt
