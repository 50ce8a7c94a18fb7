#pragma once

#include <QString>

namespace zt {

/// The label of the tray menu's Quit entry for a language code, from the built-in table.
/// Codes are compared exactly, case included; an unknown code gets "退出".
QString trayQuitLabel(const QString &lang);

} // namespace zt
