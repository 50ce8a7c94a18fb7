// SPDX-License-Identifier: GPL-3.0-or-later
// The answer to command 8 (the ten button slots). Property: a table decoded from an answer
// goes back to the mouse (command 9) as the same forty bytes, passes through its stored form
// unchanged, and merges into the factory records as ten records in slot order.
#include "buttons/button_table.h"
#include "buttons/macro.h"
#include "fuzz/fuzz_support.h"
#include "protocol/key_frames.h"
#include "wire/mouse_wire.h"

using namespace zt;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray answer = fuzz::bytes(data, size);
    const auto table = mouse_protocol::decodeKeysAnswer(answer);
    if (!table)
        return 0;
    fuzz::check(table->size() == ButtonSlots::Count, "a decoded table has no ten slots");

    const QByteArray frame = mouse_protocol::setKeysFrame(*table);
    const int first = wire::keySlotByte(0);
    const int length = ButtonSlots::Count * wire::KEY_SLOT_SIZE;
    fuzz::check(frame.mid(first, length) == answer.mid(wire::inBody(first), length),
                "the slots changed on their way back to the mouse");

    const auto stored = buttonTableFromOrdered(buttonTableToOrdered(*table));
    fuzz::check(stored && *stored == *table, "the stored form of the table reads back different");

    // Every macro number the table can name, so that the merge looks some up.
    QList<Macro> macros(Macro::MaxCount);
    for (qsizetype i = 0; i < macros.size(); ++i)
        macros[i].name = QStringLiteral("m%1").arg(i);
    const ButtonTable factory = ButtonSlots::factoryRecords();
    const auto label = [](const ButtonAction &a) {
        return QString::number(a.type);
    };
    const ButtonTable merged = ButtonSlots::mergeTable(factory, *table, label, macros);
    fuzz::check(merged.size() == ButtonSlots::Count, "the merged table has no ten slots");
    for (int i = 0; i < ButtonSlots::Count; ++i)
        fuzz::check(merged.at(i).index == factory.at(i).index, "a merged record left its slot");
    return 0;
}
