# SPDX-License-Identifier: GPL-3.0-or-later
# Writes zt460rxctl's completion script of one shell: cmake -DPROGRAM=... -DSHELL=bash
# -DOUTPUT=file -P write_completions.cmake. A failed run leaves no half-written script behind.
get_filename_component(folder ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${folder})
execute_process(COMMAND ${PROGRAM} completions ${SHELL}
                OUTPUT_FILE ${OUTPUT}.new
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE ${OUTPUT}.new)
  message(FATAL_ERROR "${PROGRAM} completions ${SHELL} failed: ${status}")
endif()
file(RENAME ${OUTPUT}.new ${OUTPUT})
