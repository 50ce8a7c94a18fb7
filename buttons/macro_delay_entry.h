// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <optional>

namespace zt {

/// What the macro editor's delay fields take from typed text.
namespace MacroDelayEntry {
/// Pauses typed into a delay tile or the standard-delay field lie in this range (ms).
inline constexpr int Min = 1;
inline constexpr int Max = 16000;
/// The pause of a delay tile left empty, and the standard delay at first.
inline constexpr int Default = 50;

/// The pause a delay tile holds while it is typed: the text's leading whole number held
/// within Min..Max (so 0 becomes 1); nothing for text without a leading number.
std::optional<int> typed(const QString &text);
/// The pause a delay tile commits: the typed pause, Default when there is none.
int committed(const QString &text);
/// The standard delay the text gives: a whole number within Min..Max, else nothing (the field
/// keeps its previous value).
std::optional<int> standard(const QString &text);
} // namespace MacroDelayEntry

} // namespace zt
