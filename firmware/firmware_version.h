#pragma once

#include <QString>

namespace zt {

/// The version of the image the program carries: the update dialog's latest version.
inline constexpr char LATEST_FIRMWARE_VERSION[] = "3.2.2";
/// The image's address as the device page requests it (relative to the page).
inline constexpr char FIRMWARE_IMAGE_ADDRESS[] = "firmware/Q27_2012c_p3104_v3.2.2_2604231709.fot";

/// 1 when `b` is newer than `a`, -1 when older, 0 when equal. Parts are compared as numbers
/// place by place; a missing part or one that is not a number counts as 0.
int compareFirmwareVersions(const QString &a, const QString &b);

} // namespace zt
