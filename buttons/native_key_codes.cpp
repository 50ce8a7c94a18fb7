// SPDX-License-Identifier: GPL-3.0-or-later
#include "buttons/native_key_codes.h"

#include <QHash>

namespace zt {

namespace {

// Marks a key the system has no number for. Zero could not serve, because it is the macOS number
// of KeyA.
constexpr int NONE = -1;

// The numbers each system gives the physical keys of the key-code table.
constexpr NativeKeyCode NATIVE_KEYS[] = {
    {"KeyA", 30, 0x1E, 0x00},
    {"KeyB", 48, 0x30, 0x0B},
    {"KeyC", 46, 0x2E, 0x08},
    {"KeyD", 32, 0x20, 0x02},
    {"KeyE", 18, 0x12, 0x0E},
    {"KeyF", 33, 0x21, 0x03},
    {"KeyG", 34, 0x22, 0x05},
    {"KeyH", 35, 0x23, 0x04},
    {"KeyI", 23, 0x17, 0x22},
    {"KeyJ", 36, 0x24, 0x26},
    {"KeyK", 37, 0x25, 0x28},
    {"KeyL", 38, 0x26, 0x25},
    {"KeyM", 50, 0x32, 0x2E},
    {"KeyN", 49, 0x31, 0x2D},
    {"KeyO", 24, 0x18, 0x1F},
    {"KeyP", 25, 0x19, 0x23},
    {"KeyQ", 16, 0x10, 0x0C},
    {"KeyR", 19, 0x13, 0x0F},
    {"KeyS", 31, 0x1F, 0x01},
    {"KeyT", 20, 0x14, 0x11},
    {"KeyU", 22, 0x16, 0x20},
    {"KeyV", 47, 0x2F, 0x09},
    {"KeyW", 17, 0x11, 0x0D},
    {"KeyX", 45, 0x2D, 0x07},
    {"KeyY", 21, 0x15, 0x10},
    {"KeyZ", 44, 0x2C, 0x06},
    {"Digit1", 2, 0x02, 0x12},
    {"Digit2", 3, 0x03, 0x13},
    {"Digit3", 4, 0x04, 0x14},
    {"Digit4", 5, 0x05, 0x15},
    {"Digit5", 6, 0x06, 0x17},
    {"Digit6", 7, 0x07, 0x16},
    {"Digit7", 8, 0x08, 0x1A},
    {"Digit8", 9, 0x09, 0x1C},
    {"Digit9", 10, 0x0A, 0x19},
    {"Digit0", 11, 0x0B, 0x1D},
    {"Enter", 28, 0x1C, 0x24},
    {"Escape", 1, 0x01, 0x35},
    {"Backspace", 14, 0x0E, 0x33},
    {"Tab", 15, 0x0F, 0x30},
    {"Space", 57, 0x39, 0x31},
    {"Minus", 12, 0x0C, 0x1B},
    {"Equal", 13, 0x0D, 0x18},
    {"BracketLeft", 26, 0x1A, 0x21},
    {"BracketRight", 27, 0x1B, 0x1E},
    {"Backslash", 43, 0x2B, 0x2A},
    {"Semicolon", 39, 0x27, 0x29},
    {"Quote", 40, 0x28, 0x27},
    {"Backquote", 41, 0x29, 0x32},
    {"Comma", 51, 0x33, 0x2B},
    {"Period", 52, 0x34, 0x2F},
    {"Slash", 53, 0x35, 0x2C},
    {"CapsLock", 58, 0x3A, 0x39},
    {"F1", 59, 0x3B, 0x7A},
    {"F2", 60, 0x3C, 0x78},
    {"F3", 61, 0x3D, 0x63},
    {"F4", 62, 0x3E, 0x76},
    {"F5", 63, 0x3F, 0x60},
    {"F6", 64, 0x40, 0x61},
    {"F7", 65, 0x41, 0x62},
    {"F8", 66, 0x42, 0x64},
    {"F9", 67, 0x43, 0x65},
    {"F10", 68, 0x44, 0x6D},
    {"F11", 87, 0x57, 0x67},
    {"F12", 88, 0x58, 0x6F},
    {"PrintScreen", 99, 0xE037, NONE},
    {"ScrollLock", 70, 0x46, NONE},
    // Windows reports Pause with the scan code of NumLock and NumLock as extended.
    {"Pause", 119, 0x45, NONE},
    // The Mac's Help key sits where other keyboards have Insert.
    {"Insert", 110, 0xE052, 0x72},
    {"Home", 102, 0xE047, 0x73},
    {"PageUp", 104, 0xE049, 0x74},
    {"Delete", 111, 0xE053, 0x75},
    {"End", 107, 0xE04F, 0x77},
    {"PageDown", 109, 0xE051, 0x79},
    {"ArrowRight", 106, 0xE04D, 0x7C},
    {"ArrowLeft", 105, 0xE04B, 0x7B},
    {"ArrowDown", 108, 0xE050, 0x7D},
    {"ArrowUp", 103, 0xE048, 0x7E},
    // The Mac's keypad Clear key sits where other keyboards have NumLock.
    {"NumLock", 69, 0xE045, 0x47},
    {"NumpadDivide", 98, 0xE035, 0x4B},
    {"NumpadMultiply", 55, 0x37, 0x43},
    {"NumpadSubtract", 74, 0x4A, 0x4E},
    {"NumpadAdd", 78, 0x4E, 0x45},
    {"NumpadEnter", 96, 0xE01C, 0x4C},
    {"Numpad1", 79, 0x4F, 0x53},
    {"Numpad2", 80, 0x50, 0x54},
    {"Numpad3", 81, 0x51, 0x55},
    {"Numpad4", 75, 0x4B, 0x56},
    {"Numpad5", 76, 0x4C, 0x57},
    {"Numpad6", 77, 0x4D, 0x58},
    {"Numpad7", 71, 0x47, 0x59},
    {"Numpad8", 72, 0x48, 0x5B},
    {"Numpad9", 73, 0x49, 0x5C},
    {"Numpad0", 82, 0x52, 0x52},
    {"NumpadDecimal", 83, 0x53, 0x41},
    {"ContextMenu", 127, 0xE05D, 0x6E},
    {"NumpadEqual", 117, 0x59, 0x51},
    {"F13", 183, 0x64, 0x69},
    {"F14", 184, 0x65, 0x6B},
    {"F15", 185, 0x66, 0x71},
    {"F16", 186, 0x67, 0x6A},
    {"F17", 187, 0x68, 0x40},
    {"F18", 188, 0x69, 0x4F},
    {"F19", 189, 0x6A, 0x50},
    {"F20", 190, 0x6B, 0x5A},
    {"F21", 191, 0x6C, NONE},
    {"F22", 192, 0x6D, NONE},
    {"F23", 193, 0x6E, NONE},
    {"F24", 194, 0x76, NONE},
    {"Help", 138, NONE, NONE},
    {"IntlRo", 89, 0x73, 0x5E},
    {"IntlYen", 124, 0x7D, 0x5D},
    {"NumpadComma", 121, 0x7E, 0x5F},
    {"AudioVolumeMute", 113, 0xE020, 0x4A},
    {"AudioVolumeDown", 114, 0xE02E, 0x49},
    {"AudioVolumeUp", 115, 0xE030, 0x48},
    {"ControlLeft", 29, 0x1D, 0x3B},
    {"ShiftLeft", 42, 0x2A, 0x38},
    {"AltLeft", 56, 0x38, 0x3A},
    {"MetaLeft", 125, 0xE05B, 0x37},
    {"ControlRight", 97, 0xE01D, 0x3E},
    {"ShiftRight", 54, 0x36, 0x3C},
    {"AltRight", 100, 0xE038, 0x3D},
    {"MetaRight", 126, 0xE05C, 0x36},
};

using Index = QHash<int, QString>;

// Builds the lookup from a system's number to the event code. The member pointer picks the column,
// so one function serves all three systems: with the mac column, the ShiftLeft row becomes 0x38 to
// "ShiftLeft". A number must occur only once in a column, since a later row would replace the
// earlier one.
Index makeIndex(int NativeKeyCode::*number)
{
    Index index;
    for (const NativeKeyCode &k : NATIVE_KEYS)
        if (k.*number != NONE)
            index.insert(k.*number, QString::fromLatin1(k.code));
    return index;
}

} // namespace

// The span looks straight into the static table, so it stays valid for the whole run and copies
// nothing.
std::span<const NativeKeyCode> nativeKeyCodeTable()
{
    return NATIVE_KEYS;
}

QString eventCodeFromEvdev(int evdev)
{
    // Built on the first call and kept for later ones. C++ makes this initialisation happen once
    // even when several threads call at the same time.
    static const Index index = makeIndex(&NativeKeyCode::evdev);
    // QHash yields a default QString for a number it does not hold, which is the empty result
    // callers get for an unknown key: 30 gives "KeyA", 84 gives an empty string.
    return index.value(evdev);
}

// Key code 38 becomes 30, so "KeyA". Codes below 8 turn negative, match no row and give an empty
// string.
QString eventCodeFromXkbKeycode(int keycode)
{
    // X11 kept key codes below 8 for itself and numbers every key by its input event code + 8.
    return eventCodeFromEvdev(keycode - 8);
}

// The caller must fold the extended prefix into the number, because some keys differ only by it:
// 0x1D is ControlLeft and 0xE01D ControlRight, 0x1C is Enter and 0xE01C NumpadEnter.
QString eventCodeFromWindowsScanCode(int scanCode)
{
    static const Index index = makeIndex(&NativeKeyCode::windows);
    // Pause and NumLock are told apart the same way: 0x45 gives "Pause" and 0xE045 gives
    // "NumLock".
    return index.value(scanCode);
}

// Zero is a valid argument here and means KeyA, so a caller cannot use it for "no key". Rows
// without a Mac number, such as PrintScreen, Pause and F21 to F24, are never returned.
QString eventCodeFromMacKeyCode(int keyCode)
{
    static const Index index = makeIndex(&NativeKeyCode::mac);
    // Code 0x72 gives "Insert", not "Help", since the Help row has no Mac number.
    return index.value(keyCode);
}

} // namespace zt
