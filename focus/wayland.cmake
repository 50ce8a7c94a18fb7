# SPDX-License-Identifier: GPL-3.0-or-later
# Wayland: the compositor's window list protocols, their C glue generated at build time by
# wayland-scanner from the descriptions: our own for the wlroots one (protocols/), the one that
# KDE's plasma-wayland-protocols installs for KDE's.
if(NOT ZT_FOCUS_WAYLAND_FOUND)
  message(STATUS "wayland-client not found: the window cannot follow applications on Wayland")
  return()
endif()
pkg_check_modules(ZT_FOCUS_WAYLAND_SCANNER QUIET wayland-scanner)
find_program(ZT_WAYLAND_SCANNER wayland-scanner
             HINTS "${ZT_FOCUS_WAYLAND_SCANNER_PREFIX}/bin")
if(NOT ZT_WAYLAND_SCANNER)
  message(STATUS "wayland-scanner not found: the window cannot follow applications on Wayland")
  return()
endif()

set(zt_protocols ${CMAKE_CURRENT_SOURCE_DIR}/protocols/wlr-foreign-toplevel-management.xml)
find_package(PlasmaWaylandProtocols QUIET)
if(PlasmaWaylandProtocols_FOUND)
  list(APPEND zt_protocols ${PLASMA_WAYLAND_PROTOCOLS_DIR}/plasma-window-management.xml)
  target_compile_definitions(zt_focus_watch PRIVATE ZT_HAVE_PLASMA_WINDOWS)
else()
  message(STATUS "plasma-wayland-protocols not found: no following on KDE's Wayland desktop")
endif()

set(zt_generated ${CMAKE_CURRENT_BINARY_DIR}/protocols)
file(MAKE_DIRECTORY ${zt_generated})
foreach(xml IN LISTS zt_protocols)
  get_filename_component(base ${xml} NAME_WE)
  set(header ${zt_generated}/${base}-client-protocol.h)
  set(code ${zt_generated}/${base}-protocol.c)
  add_custom_command(
    OUTPUT ${header} ${code}
    COMMAND ${CMAKE_COMMAND} -DSCANNER=${ZT_WAYLAND_SCANNER} -DMODE=client-header -DIN=${xml}
            -DOUT=${header} -P ${CMAKE_CURRENT_SOURCE_DIR}/run_wayland_scanner.cmake
    COMMAND ${CMAKE_COMMAND} -DSCANNER=${ZT_WAYLAND_SCANNER} -DMODE=private-code -DIN=${xml}
            -DOUT=${code} -P ${CMAKE_CURRENT_SOURCE_DIR}/run_wayland_scanner.cmake
    DEPENDS ${xml} ${CMAKE_CURRENT_SOURCE_DIR}/run_wayland_scanner.cmake
    COMMENT "Generating the Wayland glue of ${base}"
    VERBATIM)
  list(APPEND zt_glue ${header} ${code})
endforeach()

# The generated C is compiled as it comes, without the project's warnings (C is enabled at
# the top, as the whole build links it).
add_library(zt_focus_wayland_glue STATIC ${zt_glue})
target_include_directories(zt_focus_wayland_glue PUBLIC ${zt_generated})
target_link_libraries(zt_focus_wayland_glue PUBLIC PkgConfig::ZT_FOCUS_WAYLAND)
set_target_properties(zt_focus_wayland_glue PROPERTIES POSITION_INDEPENDENT_CODE ON)

target_sources(zt_focus_watch PRIVATE foreground_watcher_wayland.cpp
                                      foreground_watcher_wayland.h)
target_link_libraries(zt_focus_watch PRIVATE zt_focus_wayland_glue)
target_compile_definitions(zt_focus_watch PRIVATE ZT_HAVE_WAYLAND)
