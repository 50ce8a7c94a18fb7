// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <span>

namespace zt {

/// One physical key as each system's key events number it, and its keyboard event code
/// ("KeyA", "ShiftLeft"). -1 where the system has no number for the key.
struct NativeKeyCode
{
    const char *code;
    int evdev;   ///< Linux input event code (X11 and Wayland key codes are this + 8)
    int windows; ///< Windows scan code of set 1; extended keys as 0xE0nn
    int mac;     ///< macOS virtual key code (kVK_...)
};

/// Every key the mouse can play (each code is in the key-code table), in table order.
std::span<const NativeKeyCode> nativeKeyCodeTable();

/// The event code of a Linux input event code; empty for a key the mouse cannot play.
QString eventCodeFromEvdev(int evdev);
/// The event code of an X11 or Wayland (xkb) key code, the input event code + 8.
QString eventCodeFromXkbKeycode(int keycode);
/// The event code of a Windows set-1 scan code, extended keys as 0xE0nn; empty when unknown.
QString eventCodeFromWindowsScanCode(int scanCode);
/// The event code of a macOS virtual key code; empty when unknown.
QString eventCodeFromMacKeyCode(int keyCode);

} // namespace zt
