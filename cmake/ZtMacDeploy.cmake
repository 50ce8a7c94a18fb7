# SPDX-License-Identifier: GPL-3.0-or-later
# macOS: the window and the demo as application bundles with the program icon, zt460rxctl inside
# the window's bundle, Qt and every other library (Homebrew's hidapi and QCoro) deployed into the
# bundles by macdeployqt when they are installed, and a disk image through CPack (DragNDrop).
# Included from packaging/ on APPLE only; see docs/building-macos.md.
if(NOT APPLE)
  return()
endif()

# The icon of the bundles, rendered from the program's drawing at the sizes of a macOS icon set.
set(zt_iconset ${CMAKE_CURRENT_BINARY_DIR}/zt460rx.iconset)
set(zt_icns ${CMAKE_CURRENT_BINARY_DIR}/zt460rx.icns)
set(zt_icon_source ${PROJECT_SOURCE_DIR}/src/icons/sources/program_icon.svg)
set(zt_render ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:zt_render_pictures>)
set(zt_render_icons)
foreach(size 16 32 128 256 512)
  math(EXPR double "${size} * 2")
  list(APPEND zt_render_icons
       COMMAND ${zt_render} --icon ${zt_icon_source} ${zt_iconset}/icon_${size}x${size}.png ${size}
       COMMAND ${zt_render} --icon ${zt_icon_source} ${zt_iconset}/icon_${size}x${size}@2x.png
               ${double})
endforeach()
add_custom_command(
  OUTPUT ${zt_icns}
  ${zt_render_icons}
  COMMAND iconutil --convert icns --output ${zt_icns} ${zt_iconset}
  DEPENDS zt_render_pictures ${zt_icon_source}
  COMMENT "Making the bundles' icon"
  VERBATIM)
add_custom_target(zt_bundle_icon DEPENDS ${zt_icns})

foreach(program zt460rx zt460rx-demo)
  set(identifier com.administrator.ZT460RXGamingMouseQZL)
  set(name "ZT460RX Gaming Mouse")
  if(program STREQUAL "zt460rx-demo")
    set(identifier ${identifier}.demo)
    set(name "${name} (demo)")
  endif()
  target_sources(${program} PRIVATE ${zt_icns})
  add_dependencies(${program} zt_bundle_icon)
  set_source_files_properties(${zt_icns} TARGET_DIRECTORY ${program}
                              PROPERTIES MACOSX_PACKAGE_LOCATION Resources)
  set_target_properties(${program} PROPERTIES
    MACOSX_BUNDLE ON
    MACOSX_BUNDLE_BUNDLE_NAME "${name}"
    MACOSX_BUNDLE_GUI_IDENTIFIER ${identifier}
    MACOSX_BUNDLE_BUNDLE_VERSION ${PROJECT_VERSION}
    MACOSX_BUNDLE_SHORT_VERSION_STRING ${PROJECT_VERSION}
    MACOSX_BUNDLE_ICON_FILE zt460rx.icns)
endforeach()

# macdeployqt from the Qt the build found.
if(TARGET Qt6::macdeployqt)
  set(zt_macdeployqt $<TARGET_FILE:Qt6::macdeployqt>)
else()
  find_program(ZT_MACDEPLOYQT macdeployqt HINTS "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}"
               REQUIRED)
  set(zt_macdeployqt ${ZT_MACDEPLOYQT})
endif()

# Into the installed bundles (and so into the disk image). The bundles are signed again ad hoc
# afterwards, because deploying rewrites the programs' library paths and Apple silicon runs no
# program whose signature does not match.
install(CODE "
  set(zt_window \"\${CMAKE_INSTALL_PREFIX}/zt460rx.app\")
  set(zt_demo \"\${CMAKE_INSTALL_PREFIX}/zt460rx-demo.app\")
  foreach(zt_step
          \"${zt_macdeployqt};\${zt_window};-executable=\${zt_window}/Contents/MacOS/zt460rxctl\"
          \"${zt_macdeployqt};\${zt_demo}\"
          \"codesign;--force;--deep;--sign;-;\${zt_window}\"
          \"codesign;--force;--deep;--sign;-;\${zt_demo}\")
    execute_process(COMMAND \${zt_step} RESULT_VARIABLE zt_result)
    if(NOT zt_result EQUAL 0)
      message(FATAL_ERROR \"\${zt_step} failed\")
    endif()
  endforeach()")

set(CPACK_GENERATOR DragNDrop)
set(CPACK_DMG_VOLUME_NAME "ZT460RX Gaming Mouse")
set(CPACK_DMG_FORMAT UDZO)
