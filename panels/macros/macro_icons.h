// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>

namespace zt {

/// The icons of the macro views, drawn in code at the size and scale asked for, so that they
/// need no font's symbols and stay crisp at any scale. Drawn in the text colour, the accent
/// colour for a checked (chosen) icon and grey when disabled.
namespace MacroIcons {
/// The sign of loop mode `mode` (MacroLoopMode): a loop arrow around what ends it, or a play
/// sign for the mode that plays once per press.
QIcon loopMode(int mode);
/// The waste bin of the macro list's delete control.
QIcon wasteBin();
/// The pencil of the macro list's edit control.
QIcon pencil();
} // namespace MacroIcons

} // namespace zt
