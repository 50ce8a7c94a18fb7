// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace zt {

/// The label of the tray menu's Quit entry for a language code, from the built-in table.
/// Codes are compared exactly, case included; an unknown code gets "退出".
QString trayQuitLabel(const QString &lang);

/// The label of the tray menu's Show entry for a language code: by its language (the part
/// before "_" or "-"), Chinese of Taiwan, Hong Kong and "zh-Hant" in traditional script; an
/// unknown language gets English.
QString trayShowLabel(const QString &lang);
/// The label of the tray menu's "Start with the session" entry, by language as the Show entry's;
/// an unknown language gets English.
QString trayAutostartLabel(const QString &lang);

} // namespace zt
