// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <span>

namespace zt {

/// One key a macro can press: its key-code name, its keyboard usage number for the mouse, and
/// the short label of its macro tile (nullptr where the key has none).
struct KeyCode
{
    const char *name;
    int usage;
    const char *label;
};

/// The key-code table (123 names, "KC_A" ...), in table order.
std::span<const KeyCode> keyCodeTable();

/// The key-code name of a keyboard event code ("ShiftRight" -> "KC_RSFT"), or nothing.
std::optional<QString> keyCodeNameFromEventCode(const QString &eventCode);
/// The usage number of a keyboard event code ("ShiftRight" -> 229), or nothing.
std::optional<int> keyCodeFromEventCode(const QString &eventCode);
/// The tile label of a keyboard event code ("NumpadDivide" -> "÷"); empty where there is none.
QString keyLabelFromEventCode(const QString &eventCode);
/// The tile label of a keyboard usage number (4 -> "A"); empty where there is none.
QString keyLabelFromUsage(int usage);

/// The modifier names of a keyboard action's code1, in the fixed order CTRL, WIN, ALT, SHIFT;
/// left and right modifiers give the same name, once.
QStringList modifierNames(int code1);

} // namespace zt
