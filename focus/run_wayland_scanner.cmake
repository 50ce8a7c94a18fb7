# SPDX-License-Identifier: GPL-3.0-or-later
# Runs wayland-scanner (SCANNER MODE IN OUT) and passes on what it says, except its note on the
# "since" numbers of an installed description, which is the description's own matter and
# changes nothing in the glue.
execute_process(COMMAND ${SCANNER} ${MODE} ${IN} ${OUT} RESULT_VARIABLE result
                ERROR_VARIABLE said)
string(REGEX REPLACE "[^\n]*: warning: since version not increasing\n*" "" said "${said}")
if(said)
  message("${said}")
endif()
if(NOT result EQUAL 0)
  message(FATAL_ERROR "wayland-scanner ${MODE} ${IN} failed (${result})")
endif()
