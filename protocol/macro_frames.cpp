// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/macro_frames.h"

#include "wire/mouse_wire.h"

namespace zt::mouse_protocol {

// Cuts an encoded macro area into data frames and builds the frame that ends the write. The
// functions share no state: a caller takes the count, sends chunks 0 to count - 1, then the
// closing frame.
int macroChunkCount(qsizetype areaSize)
{
    // Rounds up, so one byte beyond a full chunk needs a second frame; an empty area gives 0.
    return static_cast<int>((areaSize + wire::MACRO_CHUNK_SIZE - 1) / wire::MACRO_CHUNK_SIZE);
}

QByteArray macroChunkFrame(const QByteArray &area, int chunk, int bank)
{
    // The last part may be shorter than a chunk; the length byte then carries its real size and
    // the rest of the frame stays zero.
    const QByteArray part =
        area.mid(static_cast<qsizetype>(chunk) * wire::MACRO_CHUNK_SIZE, wire::MACRO_CHUNK_SIZE);
    const int address = wire::macroChunkAddress(bank, chunk);
    QByteArray frame(wire::FRAME_SIZE, '\0');
    frame[0] = static_cast<char>(wire::REPORT_ID);
    frame[wire::COMMAND_BYTE] = static_cast<char>(wire::CMD_MACRO_DATA);
    frame[wire::LENGTH_BYTE] = static_cast<char>(part.size());
    // Low byte first: address 0x1234 is stored as 0x34, 0x12.
    frame[wire::ADDRESS_BYTE] = static_cast<char>(address & 0xFF);
    frame[wire::ADDRESS_BYTE + 1] = static_cast<char>((address >> 8) & 0xFF);
    frame.replace(wire::PAYLOAD_BYTE, part.size(), part);
    // Summing runs to the end of the frame, so it has to follow the payload copy.
    int sum = 0;
    for (int i = wire::MACRO_CHECKSUM_FROM; i < wire::FRAME_SIZE; ++i)
        sum += static_cast<quint8>(frame[i]);
    frame[wire::CHECKSUM_BYTE] = static_cast<char>(sum & 0xFF);
    return frame;
}

QByteArray macroClosingFrame()
{
    QByteArray frame(wire::FRAME_SIZE, '\0');
    frame[0] = static_cast<char>(wire::REPORT_ID);
    frame[wire::COMMAND_BYTE] = static_cast<char>(wire::CMD_MACRO_END);
    frame[wire::PARAMETER_BYTE] = static_cast<char>(wire::MACRO_END_PARAMETER);
    frame[wire::CHECKSUM_BYTE] = static_cast<char>(wire::MACRO_END_CHECKSUM);
    frame[wire::RESERVED_BYTE] = static_cast<char>(wire::MACRO_END_RESERVED);
    return frame;
}

} // namespace zt::mouse_protocol
