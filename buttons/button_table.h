// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "buttons/button_action.h"
#include "wire/mouse_wire.h"

#include <QByteArray>
#include <array>
#include <functional>
#include <optional>

namespace zt {

struct Macro;

/// The ten programmable slots of the mouse (their frames are in protocol/key_frames.h).
namespace ButtonSlots {

inline constexpr int Count = wire::KEY_SLOT_COUNT;
/// The command that writes the table (the value lives in the wire header).
inline constexpr quint8 WriteCommand = wire::CMD_SET_KEYS;

/// The factory action of every slot, as the device operations send them: left, right,
/// middle, backward, forward, DPI cycle, wheel up, wheel down, DPI +, DPI -.
inline constexpr std::array<ButtonAction, Count> BuiltInSlotTable{{
    {32, 1, 0, 0},
    {32, 2, 0, 0},
    {32, 4, 0, 0},
    {32, 8, 0, 0},
    {32, 16, 0, 0},
    {33, 85, 0, 0},
    {33, 56, 1, 0},
    {33, 56, 255, 0},
    {240, 1, 1, 0},
    {240, 1, 2, 0},
}};

/// The ten factory records with their labels (message keys, or the literal "DPI +"/"DPI -").
ButtonTable factoryRecords();

/// Whether `action` is slot `slot`'s factory action, comparing type and code1, and code2 for
/// slots 6 to 9 (the assignment panel's rule).
bool isFactoryAction(int slot, const ButtonAction &action);

/// The message key of a slot that cannot be given another action: "leftBtnNoChange" for slot
/// 0, since a mouse without its left button could no longer click; empty for every other slot.
QString reassignRefusal(int slot);

/// The label of an action read from the mouse, in the current language.
using ActionLabelFn = std::function<QString(const ButtonAction &)>;

/// Merges a table read from the mouse into the factory records: slots of type 0 or 255 keep
/// the factory record; every other slot takes the mouse's action, labelled by `label`, or by
/// the macro's name when it plays a macro that `macros` holds. Index, keyValue and lang stay
/// the factory record's.
ButtonTable mergeTable(const ButtonTable &factory, const ButtonTable &mouse,
                       const ActionLabelFn &label, const QList<Macro> &macros);

/// A copy of `table` in which the record with `index` gets the given label and action.
ButtonTable withChangedButton(const ButtonTable &table, int index, const QString &keyName,
                              const ButtonAction &action);

/// A copy of `table` in which the record with `index` gets label and action of the factory
/// record at that position of `factory`.
ButtonTable withFactoryButton(const ButtonTable &table, const ButtonTable &factory, int index);

} // namespace ButtonSlots

} // namespace zt
