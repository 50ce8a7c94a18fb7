// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "zt_version.h"

#include <QString>

namespace zt {

/// The version of the image the program carries: the update dialog's latest version.
inline constexpr char LATEST_FIRMWARE_VERSION[] = ZT_FIRMWARE_VERSION;
/// The image's address as the device page requests it (relative to the page).
inline constexpr char FIRMWARE_IMAGE_ADDRESS[] = "firmware/" ZT_FIRMWARE_FILE_NAME;

/// 1 when `b` is newer than `a`, -1 when older, 0 when equal. Parts are compared as numbers
/// place by place; a missing part or one that is not a number counts as 0.
int compareFirmwareVersions(const QString &a, const QString &b);

} // namespace zt
