// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

namespace zt {

/// Size constants of the firmware update.
struct OtaDefaults
{
    static constexpr quint16 DEFAULT_MTU_SIZE = 23;
    static constexpr quint16 DEFAULT_PACKET_SIZE = 240;
    static constexpr quint32 DEFAULT_BLOCK_SIZE = 4096;
    /// One block of all remaining bytes.
    static constexpr quint32 UNDEFINED_BLOCK_SIZE = 4294967295u;
};

} // namespace zt
