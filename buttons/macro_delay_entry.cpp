// SPDX-License-Identifier: GPL-3.0-or-later
#include "buttons/macro_delay_entry.h"

#include <algorithm>

namespace zt::MacroDelayEntry {

std::optional<int> typed(const QString &text)
{
    qsizetype digits = 0;
    while (digits < text.size() && text.at(digits).isDigit() && text.at(digits).unicode() < 128)
        ++digits;
    if (digits == 0)
        return std::nullopt;
    // Long digit runs must not overflow: anything of more than five digits is past Max.
    const int value = digits > 5 ? Max : text.left(digits).toInt();
    return std::clamp(value, Min, Max);
}

int committed(const QString &text)
{
    return typed(text).value_or(Default);
}

std::optional<int> standard(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < Min || value > Max)
        return std::nullopt;
    return value;
}

} // namespace zt::MacroDelayEntry
