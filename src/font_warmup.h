// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <thread>

namespace zt {

/// Reads the system's font configuration on a thread of its own while the application starts,
/// where the desktop has one to read (fontconfig on Linux): the first text laid out then finds
/// it read instead of waiting for its dozens of files, which a start after boot reads from
/// disk. Elsewhere it does nothing. The reading is over before the object goes, or
/// once wait() returns.
class FontWarmup
{
public:
    FontWarmup();
    ~FontWarmup();
    FontWarmup(const FontWarmup &) = delete;
    FontWarmup &operator=(const FontWarmup &) = delete;

    /// Waits for the reading to end (Qt's font database lets go of the configuration with the
    /// application).
    void wait();

private:
    std::thread m_reading;
};

} // namespace zt
