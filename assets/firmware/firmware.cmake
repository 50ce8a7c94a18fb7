# SPDX-License-Identifier: GPL-3.0-or-later
# The firmware image compiled into the program, with its manifest, served as
# "/firmware/<file>" and "/firmware/manifest.json".
#
# By default the image is a generated stand-in (manifest "standIn": true), which the update
# manager sends only to the simulated mouse. A release build passes the mouse maker's image and
# its updater's identification sequence instead:
#   -DZT_FIRMWARE_IMAGE=/path/to/image.fot -DZT_FIRMWARE_IDENT=<14 hex digits>

set(ZT_FIRMWARE_IMAGE "" CACHE FILEPATH "Genuine firmware image to ship (empty: the stand-in)")
set(ZT_FIRMWARE_IDENT "" CACHE STRING "Updater identification sequence of the genuine image (7 bytes in hex)")

set(ZT_FIRMWARE_FILE_NAME "Q27_2012c_p3104_v3.2.2_2604231709.fot")
set(ZT_FIRMWARE_VERSION "3.2.2")
set(zt_firmware_out ${CMAKE_CURRENT_BINARY_DIR}/firmware)

add_executable(zt_make_firmware_asset ${CMAKE_CURRENT_LIST_DIR}/make_firmware_asset.cpp)
target_link_libraries(zt_make_firmware_asset PRIVATE Qt6::Core)
zt_set_warnings(zt_make_firmware_asset)

set(zt_firmware_args ${zt_firmware_out} ${ZT_FIRMWARE_FILE_NAME} ${ZT_FIRMWARE_VERSION})
set(zt_firmware_depends zt_make_firmware_asset)
if(ZT_FIRMWARE_IMAGE)
  if(NOT EXISTS "${ZT_FIRMWARE_IMAGE}")
    message(FATAL_ERROR "ZT_FIRMWARE_IMAGE: no such file: ${ZT_FIRMWARE_IMAGE}")
  endif()
  if(NOT ZT_FIRMWARE_IDENT MATCHES "^[0-9A-Fa-f]+$")
    message(FATAL_ERROR "ZT_FIRMWARE_IMAGE needs ZT_FIRMWARE_IDENT, the updater's 7-byte identification sequence as 14 hex digits")
  endif()
  string(LENGTH "${ZT_FIRMWARE_IDENT}" zt_ident_length)
  if(NOT zt_ident_length EQUAL 14)
    message(FATAL_ERROR "ZT_FIRMWARE_IDENT must be 14 hex digits (7 bytes), not ${zt_ident_length}")
  endif()
  list(APPEND zt_firmware_args ${ZT_FIRMWARE_IMAGE} ${ZT_FIRMWARE_IDENT})
  list(APPEND zt_firmware_depends ${ZT_FIRMWARE_IMAGE})
  message(STATUS "Firmware: genuine image ${ZT_FIRMWARE_IMAGE}")
elseif(ZT_FIRMWARE_IDENT)
  message(FATAL_ERROR "ZT_FIRMWARE_IDENT is given without ZT_FIRMWARE_IMAGE")
else()
  message(STATUS "Firmware: stand-in image (sent to the simulated mouse only)")
endif()

add_custom_command(
  OUTPUT ${zt_firmware_out}/${ZT_FIRMWARE_FILE_NAME} ${zt_firmware_out}/manifest.json
  COMMAND zt_make_firmware_asset ${zt_firmware_args}
  DEPENDS ${zt_firmware_depends}
  COMMENT "Writing the firmware image and its manifest"
  VERBATIM)

set_source_files_properties(${zt_firmware_out}/${ZT_FIRMWARE_FILE_NAME} PROPERTIES
  QT_RESOURCE_ALIAS firmware/${ZT_FIRMWARE_FILE_NAME})
set_source_files_properties(${zt_firmware_out}/manifest.json PROPERTIES
  QT_RESOURCE_ALIAS firmware/manifest.json)
qt_add_resources(zt_assets zt_firmware_files
  PREFIX "/zt"
  FILES ${zt_firmware_out}/${ZT_FIRMWARE_FILE_NAME} ${zt_firmware_out}/manifest.json)
