// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <Qt>

class QKeyEvent;

namespace zt {

/// The physical key code ("KeyA", "ShiftLeft") of a key event, from the system's own number
/// of the key (never from its text, which follows the keyboard layout); empty for a key the
/// mouse cannot play and for synthetic events without a native number.
QString physicalKeyCode(const QKeyEvent &event);

/// The macro's number of a mouse button: 0 left, 1 middle, 2 right, 3 back, 4 forward; -1 for
/// any other button.
int mouseButtonNumber(Qt::MouseButton button);

} // namespace zt
