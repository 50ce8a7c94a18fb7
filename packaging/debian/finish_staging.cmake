# SPDX-License-Identifier: GPL-3.0-or-later
# Run by cpack on the staging tree before it packs it, doing what Debian's own packaging tools do:
# manual pages and the changelog compressed with gzip -9n (-n keeps the package reproducible), and
# the compiler's notes (.comment, .note) dropped from the already stripped programs.
file(GLOB_RECURSE zt_staged LIST_DIRECTORIES false ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*)
foreach(file IN LISTS zt_staged)
  if(IS_SYMLINK ${file})
    continue()
  endif()
  set(zt_command)
  if(file MATCHES "/share/man/|/share/doc/[^/]+/changelog$" AND NOT file MATCHES "\\.gz$")
    set(zt_command gzip -9nf ${file})
  elseif(file MATCHES "/bin/[^/]+$")
    set(zt_command strip --remove-section=.comment --remove-section=.note ${file})
  endif()
  if(zt_command)
    execute_process(COMMAND ${zt_command} RESULT_VARIABLE zt_result)
    if(NOT zt_result EQUAL 0)
      message(FATAL_ERROR "${zt_command} failed")
    endif()
  endif()
endforeach()
