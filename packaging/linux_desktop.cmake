# SPDX-License-Identifier: GPL-3.0-or-later
# What a Linux desktop needs beside the programs: the udev rule, the desktop entry, the AppStream
# metadata, the icons of the hicolor theme, the manual pages and the documentation files.

# Lets the logged-in user open the mouse's configuration interface.
install(FILES 70-zt460rx.rules DESTINATION lib/udev/rules.d)
install(FILES zt460rx.desktop zt460rx-demo.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The release entry carries the project's version; the file is named after the component's id,
# the program's identifier, as software centres look it up.
# Where the project lives: the metadata's home page, bug tracker and screenshots point there.
set(ZT_PROJECT_URL "https://c-seed-e391a5e2.example/zt460rx"
    CACHE STRING "The project's home page, for the AppStream metadata")
set(ZT_METAINFO_FILE
    ${CMAKE_CURRENT_BINARY_DIR}/com.administrator.ZT460RXGamingMouseQZL.metainfo.xml)
configure_file(zt460rx.metainfo.xml.in ${ZT_METAINFO_FILE} @ONLY)
install(FILES ${ZT_METAINFO_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The program icon at every size of the theme, rendered from its drawing when the programs are
# built, so that the pictures never lag behind the drawing; the drawing itself is the scalable one.
# The demo has its own, marked, so that a desktop never shows the two alike.
set(ZT_ICON_NAME zt460rx)
set(ZT_DEMO_ICON_NAME zt460rx-demo)
set(zt_theme_dir ${CMAKE_CURRENT_BINARY_DIR}/hicolor)
set(zt_theme_icons)
foreach(icon ${ZT_ICON_NAME}:program_icon ${ZT_DEMO_ICON_NAME}:demo_icon)
  string(REPLACE ":" ";" icon ${icon})
  list(GET icon 0 zt_icon_name)
  list(GET icon 1 zt_icon_drawing)
  set(zt_icon_source ${PROJECT_SOURCE_DIR}/src/icons/sources/${zt_icon_drawing}.svg)
  set(zt_icon_pictures)
  foreach(size 16 22 24 32 48 64 128 256)
    list(APPEND zt_icon_pictures ${zt_theme_dir}/${size}x${size}/apps/${zt_icon_name}.png)
  endforeach()
  add_custom_command(
    OUTPUT ${zt_icon_pictures}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
            $<TARGET_FILE:zt_render_pictures> --theme-icons ${zt_icon_source} ${zt_theme_dir}
            ${zt_icon_name}
    DEPENDS zt_render_pictures ${zt_icon_source}
    COMMENT "Rendering the icon ${zt_icon_name} for the hicolor theme"
    VERBATIM)
  list(APPEND zt_theme_icons ${zt_icon_pictures})
  install(FILES ${zt_icon_source} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
          RENAME ${zt_icon_name}.svg)
endforeach()
add_custom_target(zt_theme_icons ALL DEPENDS ${zt_theme_icons})
install(DIRECTORY ${zt_theme_dir} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# zt460rxctl's page comes with its own install rules (cli/).
foreach(page zt460rx.1 zt460rx-demo.1)
  configure_file(man/${page}.in ${page} @ONLY)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

configure_file(debian/changelog.in changelog @ONLY)
install(FILES debian/copyright ${PROJECT_SOURCE_DIR}/LICENSE ${CMAKE_CURRENT_BINARY_DIR}/changelog
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Each tag that the package keeps on purpose, with its reason.
install(FILES lintian/zt460rx DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides)
