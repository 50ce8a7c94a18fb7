# SPDX-License-Identifier: GPL-3.0-or-later
# Windows: the programs as windowed executables with the program icon, Qt's libraries and plugins
# deployed beside them by windeployqt (after each build and into the installed tree), every other
# library they load (hidapi, QCoro, vcpkg's builds of Qt's own dependencies, the compiler's
# runtime) installed with them, and an NSIS installer through CPack. Included from packaging/ on
# WIN32 only; see docs/building-windows.md.
if(NOT WIN32)
  return()
endif()

set(zt_windowed_programs zt460rx zt460rx-demo)

# The icon in the executables (Explorer, the task bar, the installer's shortcuts): the page icon,
# which carries the usual sizes of a Windows icon.
set(zt_icon ${PROJECT_SOURCE_DIR}/assets/favicon.ico)
file(TO_CMAKE_PATH "${zt_icon}" zt_icon_path)
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/zt460rx_icon.rc "IDI_ICON1 ICON \"${zt_icon_path}\"\n")
foreach(program IN LISTS zt_windowed_programs)
  # A windowed program opens no console; zt460rxctl stays a console program.
  set_target_properties(${program} PROPERTIES WIN32_EXECUTABLE ON)
  target_sources(${program} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/zt460rx_icon.rc)
endforeach()

# windeployqt from the Qt the build found (vcpkg keeps it under tools/Qt6/bin).
if(TARGET Qt6::windeployqt)
  set(zt_windeployqt $<TARGET_FILE:Qt6::windeployqt>)
else()
  find_program(ZT_WINDEPLOYQT windeployqt
               HINTS "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}" "${QT6_INSTALL_PREFIX}/tools/Qt6/bin"
               REQUIRED)
  set(zt_windeployqt ${ZT_WINDEPLOYQT})
endif()
set(zt_windeployqt_options --no-translations --no-compiler-runtime --no-system-d3d-compiler
                           --no-opengl-sw)

# After each build, so that the programs start from the build folder (a target of its own: a
# program's own post-build step can only be added where the program is defined).
set(zt_deploy_steps)
foreach(program IN LISTS zt_windowed_programs ITEMS zt460rxctl)
  list(APPEND zt_deploy_steps
       COMMAND ${zt_windeployqt} ${zt_windeployqt_options} $<TARGET_FILE:${program}>)
endforeach()
add_custom_target(zt_deploy_qt ALL
  ${zt_deploy_steps}
  COMMENT "Deploying Qt beside the programs"
  VERBATIM)
add_dependencies(zt_deploy_qt ${zt_windowed_programs} zt460rxctl)

# Into the installed tree (and so into the installer): Qt with its plugins...
install(CODE "
  foreach(program zt460rx zt460rx-demo zt460rxctl)
    execute_process(
      COMMAND \"${zt_windeployqt}\" ${zt_windeployqt_options}
              \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/\${program}.exe\"
      RESULT_VARIABLE zt_result)
    if(NOT zt_result EQUAL 0)
      message(FATAL_ERROR \"windeployqt failed on \${program}.exe\")
    endif()
  endforeach()")

# ...every other library the programs load (the set packaging/ gathers from the programs), from
# the folder of the libraries the build links...
install(RUNTIME_DEPENDENCY_SET zt_runtime_libraries
        DESTINATION ${CMAKE_INSTALL_BINDIR}
        DIRECTORIES $<TARGET_FILE_DIR:Qt6::Core>
        PRE_EXCLUDE_REGEXES "^api-ms-" "^ext-ms-"
        POST_EXCLUDE_REGEXES "[\\/][Ww][Ii][Nn][Dd][Oo][Ww][Ss][\\/][Ss][Yy][Ss][Tt][Ee][Mm]32[\\/]")

# ...and the compiler's runtime.
set(CMAKE_INSTALL_SYSTEM_RUNTIME_DESTINATION ${CMAKE_INSTALL_BINDIR})
include(InstallRequiredSystemLibraries)

# The installer: Start menu entries for the window and the demo, zt460rxctl on the PATH on request,
# an older installation removed first.
set(CPACK_GENERATOR NSIS)
set(CPACK_PACKAGE_EXECUTABLES "zt460rx;ZT460RX Gaming Mouse;zt460rx-demo;ZT460RX Gaming Mouse (demo)")
set(CPACK_NSIS_DISPLAY_NAME "ZT460RX Gaming Mouse")
set(CPACK_NSIS_PACKAGE_NAME "ZT460RX Gaming Mouse")
set(CPACK_NSIS_MUI_ICON ${zt_icon})
set(CPACK_NSIS_MUI_UNIICON ${zt_icon})
set(CPACK_NSIS_INSTALLED_ICON_NAME "${CMAKE_INSTALL_BINDIR}\\\\zt460rx.exe")
set(CPACK_NSIS_MUI_FINISHPAGE_RUN zt460rx.exe)
set(CPACK_NSIS_MODIFY_PATH ON)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
