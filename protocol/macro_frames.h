// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

namespace zt::mouse_protocol {

/// Number of command 13 data chunks that carry a macro area of `areaSize` bytes.
int macroChunkCount(qsizetype areaSize);
/// The command 13 frame of chunk `chunk` of `area` in macro memory bank `bank` (checksum,
/// length, address).
QByteArray macroChunkFrame(const QByteArray &area, int chunk, int bank = 0);
/// The command 16 frame that closes a macro write.
QByteArray macroClosingFrame();

} // namespace zt::mouse_protocol
