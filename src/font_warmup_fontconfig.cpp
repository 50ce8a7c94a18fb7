// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/font_warmup.h"

#include <fontconfig/fontconfig.h>

namespace zt {

// Qt's font database takes fontconfig's default configuration, which FcInit loads once for the
// process; fontconfig is thread-safe, so Qt finds it loaded or waits for the rest of it.
FontWarmup::FontWarmup() : m_reading([] { FcInit(); }) {}

FontWarmup::~FontWarmup()
{
    wait();
}

void FontWarmup::wait()
{
    if (m_reading.joinable())
        m_reading.join();
}

} // namespace zt
