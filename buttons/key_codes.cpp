// SPDX-License-Identifier: GPL-3.0-or-later
#include "buttons/key_codes.h"

#include <QHash>
#include <array>

namespace zt {

namespace {

// Translates between three ways to name a key: the physical code of a keyboard event, the KC_
// name, and the number with its label. An event code is first mapped to a KC_ name and then to
// that name's row in KEY_CODES, so number and label are kept in one place. Both steps use hashes
// built on first use that point into the constant table. The public functions differ only in which
// part of the row they return and in how they report an unknown key. Modifier bits are named
// separately, from a small table of masks.
struct EventCode
{
    const char *code; ///< the physical key code of a keyboard event
    const char *name; ///< its key-code name
};

// The audio keys carry 168 to 170, not the keyboard page's 127 to 129: the mouse plays them so.
constexpr std::array<KeyCode, 123> KEY_CODES{{
    {"KC_A", 4, "A"},          {"KC_B", 5, "B"},         {"KC_C", 6, "C"},
    {"KC_D", 7, "D"},          {"KC_E", 8, "E"},         {"KC_F", 9, "F"},
    {"KC_G", 10, "G"},         {"KC_H", 11, "H"},        {"KC_I", 12, "I"},
    {"KC_J", 13, "J"},         {"KC_K", 14, "K"},        {"KC_L", 15, "L"},
    {"KC_M", 16, "M"},         {"KC_N", 17, "N"},        {"KC_O", 18, "O"},
    {"KC_P", 19, "P"},         {"KC_Q", 20, "Q"},        {"KC_R", 21, "R"},
    {"KC_S", 22, "S"},         {"KC_T", 23, "T"},        {"KC_U", 24, "U"},
    {"KC_V", 25, "V"},         {"KC_W", 26, "W"},        {"KC_X", 27, "X"},
    {"KC_Y", 28, "Y"},         {"KC_Z", 29, "Z"},        {"KC_1", 30, "1 !"},
    {"KC_2", 31, "2 @"},       {"KC_3", 32, "3 #"},      {"KC_4", 33, "4 $"},
    {"KC_5", 34, "5 %"},       {"KC_6", 35, "6 ^"},      {"KC_7", 36, "7 &"},
    {"KC_8", 37, "8 *"},       {"KC_9", 38, "9 ("},      {"KC_0", 39, "0 )"},
    {"KC_ENT", 40, "ENTER"},   {"KC_ESC", 41, "ESC"},    {"KC_BSPC", 42, "BACKSPACE"},
    {"KC_TAB", 43, "TAB"},     {"KC_SPC", 44, "SPACE"},  {"KC_MINS", 45, "- _"},
    {"KC_EQL", 46, "= +"},     {"KC_LBRC", 47, "[ {"},   {"KC_RBRC", 48, "] }"},
    {"KC_BSLS", 49, "\\ |"},   {"KC_SCLN", 51, "; :"},   {"KC_QUOT", 52, "' \""},
    {"KC_GRV", 53, "`"},       {"KC_COMM", 54, ", <"},   {"KC_DOT", 55, ". >"},
    {"KC_SLSH", 56, "/ ?"},    {"KC_CAPS", 57, "CAPS"},  {"KC_F1", 58, "F1"},
    {"KC_F2", 59, "F2"},       {"KC_F3", 60, "F3"},      {"KC_F4", 61, "F4"},
    {"KC_F5", 62, "F5"},       {"KC_F6", 63, "F6"},      {"KC_F7", 64, "F7"},
    {"KC_F8", 65, "F8"},       {"KC_F9", 66, "F9"},      {"KC_F10", 67, "F10"},
    {"KC_F11", 68, "F11"},     {"KC_F12", 69, "F12"},    {"KC_PSCR", 70, "PR"},
    {"KC_SLCK", 71, "SC"},     {"KC_PAUS", 72, "PS"},    {"KC_INS", 73, "INS"},
    {"KC_HOME", 74, "HOME"},   {"KC_PGUP", 75, "PGUP"},  {"KC_DEL", 76, "DEL"},
    {"KC_END", 77, "END"},     {"KC_PGDN", 78, "PGDN"},  {"KC_RGHT", 79, "→"},
    {"KC_LEFT", 80, "←"},      {"KC_DOWN", 81, "↓"},     {"KC_UP", 82, "↑"},
    {"KC_NLCK", 83, "N.Lck"},  {"KC_PSLS", 84, "÷"},     {"KC_PAST", 85, "×"},
    {"KC_PMNS", 86, "-"},      {"KC_PPLS", 87, "+"},     {"KC_PENT", 88, "N.Ent"},
    {"KC_P1", 89, "Num 1"},    {"KC_P2", 90, "Num 2"},   {"KC_P3", 91, "Num 3"},
    {"KC_P4", 92, "Num 4"},    {"KC_P5", 93, "Num 5"},   {"KC_P6", 94, "Num 6"},
    {"KC_P7", 95, "Num 7"},    {"KC_P8", 96, "Num 8"},   {"KC_P9", 97, "Num 9"},
    {"KC_P0", 98, "Num 0"},    {"KC_PDOT", 99, "."},     {"KC_APP", 101, "MENU"},
    {"KC_PEQL", 103, "="},     {"KC_F13", 104, "F13"},   {"KC_F14", 105, nullptr},
    {"KC_F15", 106, nullptr},  {"KC_F16", 107, nullptr}, {"KC_F17", 108, nullptr},
    {"KC_F18", 109, nullptr},  {"KC_F19", 110, nullptr}, {"KC_F20", 111, nullptr},
    {"KC_F21", 112, nullptr},  {"KC_F22", 113, nullptr}, {"KC_F23", 114, nullptr},
    {"KC_F24", 115, nullptr},  {"KC_HELP", 117, "Help"}, {"KC_RO", 135, "/"},
    {"KC_JYEN", 137, nullptr}, {"KC_MUTE", 168, "Mute"}, {"KC_VOLU", 169, "Vol+"},
    {"KC_VOLD", 170, "Vol-"},  {"KC_LCTL", 224, "CTRL"}, {"KC_LSFT", 225, "SHIFT"},
    {"KC_LALT", 226, "ALT"},   {"KC_LGUI", 227, "WIN"},  {"KC_RCTL", 228, "CTRL"},
    {"KC_RSFT", 229, "SHIFT"}, {"KC_RALT", 230, "ALT"},  {"KC_RGUI", 231, "WIN"},
}};

// Each name on the right must be spelled as in KEY_CODES; one without a row there would make its
// event code count as unknown. Several codes may share a key: "MetaLeft" and "OSLeft" both give
// KC_LGUI, and "NumpadComma" gives the same KC_COMM as "Comma". The array size has to grow with
// each added row.
constexpr std::array<EventCode, 126> EVENT_CODES{{
    {"KeyA", "KC_A"},
    {"KeyB", "KC_B"},
    {"KeyC", "KC_C"},
    {"KeyD", "KC_D"},
    {"KeyE", "KC_E"},
    {"KeyF", "KC_F"},
    {"KeyG", "KC_G"},
    {"KeyH", "KC_H"},
    {"KeyI", "KC_I"},
    {"KeyJ", "KC_J"},
    {"KeyK", "KC_K"},
    {"KeyL", "KC_L"},
    {"KeyM", "KC_M"},
    {"KeyN", "KC_N"},
    {"KeyO", "KC_O"},
    {"KeyP", "KC_P"},
    {"KeyQ", "KC_Q"},
    {"KeyR", "KC_R"},
    {"KeyS", "KC_S"},
    {"KeyT", "KC_T"},
    {"KeyU", "KC_U"},
    {"KeyV", "KC_V"},
    {"KeyW", "KC_W"},
    {"KeyX", "KC_X"},
    {"KeyY", "KC_Y"},
    {"KeyZ", "KC_Z"},
    {"Digit0", "KC_0"},
    {"Digit1", "KC_1"},
    {"Digit2", "KC_2"},
    {"Digit3", "KC_3"},
    {"Digit4", "KC_4"},
    {"Digit5", "KC_5"},
    {"Digit6", "KC_6"},
    {"Digit7", "KC_7"},
    {"Digit8", "KC_8"},
    {"Digit9", "KC_9"},
    {"F1", "KC_F1"},
    {"F2", "KC_F2"},
    {"F3", "KC_F3"},
    {"F4", "KC_F4"},
    {"F5", "KC_F5"},
    {"F6", "KC_F6"},
    {"F7", "KC_F7"},
    {"F8", "KC_F8"},
    {"F9", "KC_F9"},
    {"F10", "KC_F10"},
    {"F11", "KC_F11"},
    {"F12", "KC_F12"},
    {"F13", "KC_F13"},
    {"F14", "KC_F14"},
    {"F15", "KC_F15"},
    {"F16", "KC_F16"},
    {"F17", "KC_F17"},
    {"F18", "KC_F18"},
    {"F19", "KC_F19"},
    {"F20", "KC_F20"},
    {"F21", "KC_F21"},
    {"F22", "KC_F22"},
    {"F23", "KC_F23"},
    {"F24", "KC_F24"},
    {"Numpad0", "KC_P0"},
    {"Numpad1", "KC_P1"},
    {"Numpad2", "KC_P2"},
    {"Numpad3", "KC_P3"},
    {"Numpad4", "KC_P4"},
    {"Numpad5", "KC_P5"},
    {"Numpad6", "KC_P6"},
    {"Numpad7", "KC_P7"},
    {"Numpad8", "KC_P8"},
    {"Numpad9", "KC_P9"},
    {"Comma", "KC_COMM"},
    {"Period", "KC_DOT"},
    {"Semicolon", "KC_SCLN"},
    {"Quote", "KC_QUOT"},
    {"BracketLeft", "KC_LBRC"},
    {"BracketRight", "KC_RBRC"},
    {"Backspace", "KC_BSPC"},
    {"Backquote", "KC_GRV"},
    {"Slash", "KC_SLSH"},
    {"Backslash", "KC_BSLS"},
    {"Minus", "KC_MINS"},
    {"Equal", "KC_EQL"},
    {"IntlRo", "KC_RO"},
    {"IntlYen", "KC_JYEN"},
    {"AltLeft", "KC_LALT"},
    {"AltRight", "KC_RALT"},
    {"ControlLeft", "KC_LCTL"},
    {"ControlRight", "KC_RCTL"},
    {"MetaLeft", "KC_LGUI"},
    {"OSLeft", "KC_LGUI"},
    {"MetaRight", "KC_RGUI"},
    {"OSRight", "KC_RGUI"},
    {"ShiftLeft", "KC_LSFT"},
    {"ShiftRight", "KC_RSFT"},
    {"CapsLock", "KC_CAPS"},
    {"ContextMenu", "KC_APP"},
    {"Enter", "KC_ENT"},
    {"Space", "KC_SPC"},
    {"Tab", "KC_TAB"},
    {"Delete", "KC_DEL"},
    {"End", "KC_END"},
    {"Help", "KC_HELP"},
    {"Home", "KC_HOME"},
    {"Insert", "KC_INS"},
    {"PageDown", "KC_PGDN"},
    {"PageUp", "KC_PGUP"},
    {"ArrowDown", "KC_DOWN"},
    {"ArrowLeft", "KC_LEFT"},
    {"ArrowRight", "KC_RGHT"},
    {"ArrowUp", "KC_UP"},
    {"Escape", "KC_ESC"},
    {"PrintScreen", "KC_PSCR"},
    {"ScrollLock", "KC_SLCK"},
    {"Pause", "KC_PAUS"},
    {"AudioVolumeUp", "KC_VOLU"},
    {"AudioVolumeDown", "KC_VOLD"},
    {"AudioVolumeMute", "KC_MUTE"},
    {"NumLock", "KC_NLCK"},
    {"NumpadAdd", "KC_PPLS"},
    {"NumpadComma", "KC_COMM"},
    {"NumpadDecimal", "KC_PDOT"},
    {"NumpadDivide", "KC_PSLS"},
    {"NumpadEnter", "KC_PENT"},
    {"NumpadEqual", "KC_PEQL"},
    {"NumpadMultiply", "KC_PAST"},
    {"NumpadSubtract", "KC_PMNS"},
}};

// One mask joins the left and the right bit of a modifier, so either key, or both together, yields
// the name once.
struct ModifierName
{
    int bits;
    const char *name;
};

// Bit 0/4 Ctrl, 1/5 Shift, 2/6 Alt, 3/7 GUI (left/right), named in this order.
constexpr std::array<ModifierName, 4> MODIFIER_NAMES{{
    {0x11, "CTRL"},
    {0x88, "WIN"},
    {0x44, "ALT"},
    {0x22, "SHIFT"},
}};

// Finds a row by its KC_ name, case included; null when there is none. The pointer is to a row of
// the constant table, so it stays valid and nobody frees it.
const KeyCode *keyCodeByName(const QString &name)
{
    // Built once, at the first call; the language makes this initialisation safe when several
    // threads arrive together.
    static const QHash<QString, const KeyCode *> byName = [] {
        QHash<QString, const KeyCode *> hash;
        for (const KeyCode &k : KEY_CODES)
            hash.insert(QString::fromLatin1(k.name), &k);
        return hash;
    }();
    return byName.value(name, nullptr);
}

// Finds the row for a keyboard event's code; null when the code is unknown. The functions below
// that take an event code all go through here.
const KeyCode *keyCodeByEventCode(const QString &eventCode)
{
    static const QHash<QString, const KeyCode *> byEvent = [] {
        QHash<QString, const KeyCode *> hash;
        // Resolves the names while the hash is built, so a later lookup needs one step instead of
        // two. For "KeyA" the stored pointer is the row of KC_A, with number 4 and label "A".
        for (const EventCode &e : EVENT_CODES)
            hash.insert(QString::fromLatin1(e.code), keyCodeByName(QString::fromLatin1(e.name)));
        return hash;
    }();
    return byEvent.value(eventCode, nullptr);
}

// Accepts null, so callers can pass a lookup's result straight on. A key without a label and no
// key at all both give an empty string. Labels are read as UTF-8 because some, such as the arrows,
// are not Latin-1; the KC_ names are plain ASCII.
QString labelOf(const KeyCode *key)
{
    return key && key->label ? QString::fromUtf8(key->label) : QString();
}

} // namespace

// A view of the constant table, not a copy; it stays valid while the program runs. The rows are
// ordered by rising number.
std::span<const KeyCode> keyCodeTable()
{
    return KEY_CODES;
}

// The name is the row's own, so different event codes can return the same one: "OSRight" and
// "MetaRight" both give "KC_RGUI". The result therefore cannot be turned back into the event code
// that was pressed.
std::optional<QString> keyCodeNameFromEventCode(const QString &eventCode)
{
    if (const KeyCode *key = keyCodeByEventCode(eventCode))
        return QString::fromLatin1(key->name);
    return std::nullopt;
}

// Gives the number the table holds, which for the audio keys is the mouse's own: "AudioVolumeUp"
// gives 169. An unknown code yields nothing rather than 0, so the caller has to decide what to do
// with it.
std::optional<int> keyCodeFromEventCode(const QString &eventCode)
{
    if (const KeyCode *key = keyCodeByEventCode(eventCode))
        return key->usage;
    return std::nullopt;
}

// An empty result does not prove that the key is unknown: "F14" has no label, yet
// keyCodeFromEventCode returns 105 for it. Use that function to test whether a key is supported.
QString keyLabelFromEventCode(const QString &eventCode)
{
    return labelOf(keyCodeByEventCode(eventCode));
}

QString keyLabelFromUsage(int usage)
{
    // A plain scan is enough for this short table. No number occurs twice, so the first match is
    // the only one; labels do repeat, as 224 and 228 both give "CTRL", so a label does not
    // identify a key.
    for (const KeyCode &k : KEY_CODES) {
        if (k.usage == usage)
            return labelOf(&k);
    }
    // Reached for numbers without a row, such as 0 or 50; a row without a label, such as 137,
    // gives the same empty string above.
    return {};
}

// Reads code1 as a set of modifier bits, not as a key number. With no bit set the list is empty,
// and bits above the low byte are ignored.
QStringList modifierNames(int code1)
{
    QStringList names;
    // The order of the table decides the order of the names, not the order of the bits: 0x06 has
    // Shift at bit 1 and Alt at bit 2, but gives ALT, then SHIFT.
    for (const auto &m : MODIFIER_NAMES) {
        // One common bit is enough: 0x8A gives WIN once, though both of its bits are set, and then
        // SHIFT from bit 1.
        if (code1 & m.bits)
            names.append(QString::fromLatin1(m.name));
    }
    return names;
}

} // namespace zt
