// SPDX-License-Identifier: GPL-3.0-or-later
#include "panels/macros/macro_memory_text.h"

#include "buttons/macro_encoder.h"
#include "i18n/language_service.h"

namespace zt {

// Puts the used amount and the encoder's bank size into the translated memory text; an amount
// above the total is shown as it is.
QString macroMemoryText(const LanguageService &language, qsizetype used)
{
    return language.t(QStringLiteral("macroMemoryUse"),
                      {{QStringLiteral("used"), qint64(used)},
                       {QStringLiteral("total"), MacroEncoder::BankSize}});
}

} // namespace zt
