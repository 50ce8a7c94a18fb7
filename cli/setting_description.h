// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace zt::cli {

/// What a member's value means, for the plain listing ("1000 Hz", "never"); may be empty.
QString describeSetting(const QString &member, int value);

} // namespace zt::cli
