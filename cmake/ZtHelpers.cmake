# SPDX-License-Identifier: GPL-3.0-or-later
# Shared settings and helpers for every target of the project.

function(zt_set_warnings target)
  # MSVC (the Windows build): its own warning level; the sources are UTF-8 (the mouse's Chinese
  # texts), which it would otherwise read in the system's code page.
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 /utf-8 /permissive- /Zc:__cplusplus)
    if(ZT_WERROR)
      target_compile_options(${target} PRIVATE /WX)
    endif()
    return()
  endif()
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow
                                           -Wnon-virtual-dtor -Wcast-align -Woverloaded-virtual)
  if(ZT_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(ZT_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
  # Every library and program of the fuzz build carries libFuzzer's coverage and both
  # sanitizers; an undefined behaviour ends the run, so that it counts as a finding. Clang 14
  # cannot emit the function-type check in coroutines ("difference across sections").
  if(ZT_BUILD_FUZZERS)
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link,address,undefined
                                             -fno-sanitize=function -fno-sanitize-recover=undefined
                                             -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# zt_add_library(NAME SOURCES ... LIBS ...): one library per source folder.
function(zt_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  zt_set_warnings(${name})
endfunction()

# zt_add_executable(NAME SOURCES ... LIBS ...)
function(zt_add_executable name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  zt_set_warnings(${name})
endfunction()

# zt_add_test(NAME SOURCES ... LIBS ...): one Qt Test executable per unit, run by CTest
# offscreen, with its own test-mode storage.
function(zt_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin/tests)
  zt_set_warnings(${name})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_LOGGING_RULES=zt.*.debug=false"
    TIMEOUT 300)
endfunction()

# zt_add_benchmark(NAME SOURCES ... LIBS ...): Google Benchmark executables in bin/bench.
function(zt_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE benchmark::benchmark ${ARG_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin/bench)
  zt_set_warnings(${name})
endfunction()
