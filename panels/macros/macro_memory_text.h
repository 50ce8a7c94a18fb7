// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace zt {

class LanguageService;

/// The macro memory in use out of one bank, as the macro tab's gauge and the editor's header
/// show it, in the current language ("Macro memory 120 / 2048 B").
QString macroMemoryText(const LanguageService &language, qsizetype used);

} // namespace zt
