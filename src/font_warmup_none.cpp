// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/font_warmup.h"

namespace zt {

// The system's own font service needs no reading ahead.
FontWarmup::FontWarmup() = default;

FontWarmup::~FontWarmup() = default;

void FontWarmup::wait() {}

} // namespace zt
