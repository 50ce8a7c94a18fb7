// SPDX-License-Identifier: GPL-3.0-or-later
#include "panels/macros/native_key_event.h"

#include "buttons/native_key_codes.h"

#include <QKeyEvent>

namespace zt {

QString physicalKeyCode(const QKeyEvent &event)
{
#if defined(Q_OS_WIN)
    // Qt gives the scan code with the extended flag as bit 8; the table writes it as 0xE0nn.
    const int scan = int(event.nativeScanCode());
    return eventCodeFromWindowsScanCode((scan & 0x100) ? (0xE000 | (scan & 0xFF)) : scan);
#elif defined(Q_OS_MACOS)
    return eventCodeFromMacKeyCode(int(event.nativeVirtualKey()));
#else
    // X11 and Wayland both hand over the xkb key code.
    return eventCodeFromXkbKeycode(int(event.nativeScanCode()));
#endif
}

int mouseButtonNumber(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return 0;
    case Qt::MiddleButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::BackButton:
        return 3;
    case Qt::ForwardButton:
        return 4;
    default:
        return -1;
    }
}

} // namespace zt
