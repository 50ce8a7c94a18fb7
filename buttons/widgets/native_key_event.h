#pragma once

#include <QString>

class QKeyEvent;

namespace zt {

/// The physical key code ("KeyA", "ShiftLeft") of a key event, from the system's own number
/// of the key (never from its text, which follows the keyboard layout); empty for a key the
/// mouse cannot play and for synthetic events without a native number.
QString physicalKeyCode(const QKeyEvent &event);

} // namespace zt
