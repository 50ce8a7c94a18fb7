// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace zt {

/// The text with its full-width punctuation (the colon, comma, parentheses, enumeration comma,
/// full stop, semicolon, exclamation and question marks) written the Latin way: "Tips：a" gives
/// "Tips: a", "Rate（Hz）" gives "Rate (Hz)". A space is added only where none is, and none at
/// either end, so that any Latin font draws the text.
QString latinPunctuation(const QString &text);

} // namespace zt
