#pragma once

#include <QString>

namespace zt {

class LanguageService;

/// The texts the program adds around a firmware update that the product's message tables do
/// not carry (the shell's warnings, the progress bar's name, the resume note), in English and
/// Turkish; any other key, or another language, goes to the message tables (English for the
/// added keys). Kept apart so that the message tables stay exactly the product's.
QString updateText(const LanguageService *language, const QString &key);

} // namespace zt
