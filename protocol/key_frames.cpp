// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/key_frames.h"

#include "buttons/button_table.h"
#include "wire/mouse_wire.h"

namespace zt::mouse_protocol {

namespace {

// Builds the frames that read, write and reset the button table, and decodes the table the mouse
// returns. Each frame starts zeroed in emptyKeysFrame; write and reset then share
// builtInKeysFrame, and setKeysFrame lays the caller's records over its slots. Encoding and
// decoding both take slot positions from wire::keySlotByte, so they must change together.
QByteArray emptyKeysFrame(quint8 command, quint8 parameter)
{
    QByteArray frame(wire::FRAME_SIZE, '\0');
    frame[0] = static_cast<char>(wire::REPORT_ID);
    frame[wire::COMMAND_BYTE] = static_cast<char>(command);
    frame[wire::PARAMETER_BYTE] = static_cast<char>(parameter);
    frame[wire::LENGTH_BYTE] = static_cast<char>(wire::KEY_TABLE_LENGTH);
    return frame;
}

void putSlot(QByteArray &frame, int slot, const ButtonAction &a)
{
    // A slot is four bytes in the order type, code1, code2, code3; only the low byte of each
    // travels, so 0x1FF goes out as 0xFF.
    const int at = wire::keySlotByte(slot);
    frame[at] = static_cast<char>(a.type & 0xFF);
    frame[at + 1] = static_cast<char>(a.code1 & 0xFF);
    frame[at + 2] = static_cast<char>(a.code2 & 0xFF);
    frame[at + 3] = static_cast<char>(a.code3 & 0xFF);
}

QByteArray builtInKeysFrame(quint8 parameter)
{
    QByteArray frame = emptyKeysFrame(wire::CMD_SET_KEYS, parameter);
    for (int i = 0; i < wire::KEY_SLOT_COUNT; ++i)
        putSlot(frame, i, ButtonSlots::BuiltInSlotTable[i]);
    return frame;
}

} // namespace

QByteArray getKeysFrame()
{
    return emptyKeysFrame(wire::CMD_GET_KEYS, 0);
}

QByteArray setKeysFrame(const ButtonTable &table)
{
    // Starting from the built-in actions keeps a short table from sending zeroed slots. A record's
    // position in the list picks its slot, not its stored index, and records beyond the last slot
    // are dropped.
    QByteArray frame = builtInKeysFrame(0);
    for (int i = 0; i < wire::KEY_SLOT_COUNT && i < table.size(); ++i)
        putSlot(frame, i, table.at(i).action());
    return frame;
}

QByteArray resetKeysFrame()
{
    return builtInKeysFrame(wire::KEYS_RESET_PARAMETER);
}

// The required size reaches to where a slot after the last would begin. It is tested first, so the
// kind byte is read only from a body long enough.
std::optional<ButtonTable> decodeKeysAnswer(const QByteArray &answerBody)
{
    // The answer has no report ID, so every slot sits one byte before its place in a request.
    if (answerBody.size() < wire::inBody(wire::keySlotByte(wire::KEY_SLOT_COUNT)) ||
        static_cast<quint8>(answerBody[wire::KIND_BYTE]) != wire::CMD_GET_KEYS)
        return std::nullopt;
    ButtonTable table;
    for (int i = 0; i < wire::KEY_SLOT_COUNT; ++i) {
        const int at = wire::inBody(wire::keySlotByte(i));
        ButtonActionRecord r;
        // The answer carries action bytes only, so the slot number supplies both index and
        // keyValue.
        r.index = i;
        r.keyValue = i;
        r.type = static_cast<quint8>(answerBody[at]);
        r.code1 = static_cast<quint8>(answerBody[at + 1]);
        r.code2 = static_cast<quint8>(answerBody[at + 2]);
        r.code3 = static_cast<quint8>(answerBody[at + 3]);
        table.append(r);
    }
    return table;
}

} // namespace zt::mouse_protocol
