# SPDX-License-Identifier: GPL-3.0-or-later
# The libraries that differ by system, each behind one name the folders link:
#   zt::hidapi  the HID library (its hidraw backend on Linux; its Windows or macOS backend else)
#   zt::udev    libudev, on Linux only, for the hot-plug monitor
# Linux finds them through pkg-config (Debian's packages); Windows (vcpkg) and macOS (Homebrew)
# through hidapi's own CMake package, which needs no pkg-config.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(HIDAPI REQUIRED IMPORTED_TARGET hidapi-hidraw)
  pkg_check_modules(UDEV REQUIRED IMPORTED_TARGET libudev)
  add_library(zt::hidapi ALIAS PkgConfig::HIDAPI)
  add_library(zt::udev ALIAS PkgConfig::UDEV)
else()
  find_package(hidapi 0.11 CONFIG REQUIRED)
  # The sources include <hidapi/hidapi.h>, as Debian lays the header out; the package names the
  # folder that holds it, so its parent is added too.
  find_path(ZT_HIDAPI_INCLUDE_ROOT hidapi/hidapi.h REQUIRED)
  add_library(zt_hidapi INTERFACE)
  target_link_libraries(zt_hidapi INTERFACE hidapi::hidapi)
  target_include_directories(zt_hidapi INTERFACE ${ZT_HIDAPI_INCLUDE_ROOT})
  add_library(zt::hidapi ALIAS zt_hidapi)
endif()
