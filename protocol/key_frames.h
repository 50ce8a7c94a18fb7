// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "buttons/button_action.h"

#include <QByteArray>
#include <optional>

namespace zt::mouse_protocol {

/// The command 8 frame that asks for the button table.
QByteArray getKeysFrame();
/// The command 9 frame carrying `table`: record i fills slot i; slots the list does not reach
/// keep the built-in factory action.
QByteArray setKeysFrame(const ButtonTable &table);
/// The command 9 frame with parameter 1 and the built-in slot table in every slot.
QByteArray resetKeysFrame();

/// Decodes the answer to command 8 (the body, without report ID) into ten records with empty
/// labels; nothing when the answer is of another kind or too short.
std::optional<ButtonTable> decodeKeysAnswer(const QByteArray &answerBody);

} // namespace zt::mouse_protocol
