# Builds and runs the consumer project against this build of the library.
#   -DMODE=install      installs BUILD_DIR into a prefix under WORK_DIR and
#                       finds it with find_package
#   -DMODE=subdirectory adds SOURCE_DIR with add_subdirectory
#   -DMODE=pkgconfig    installs into a prefix, moves the prefix elsewhere,
#                       runs the installed programs there and builds the
#                       consumer with pkg-config --cflags --libs tris
#   -DMODE=docs         installs into a prefix and builds, with pkg-config as
#                       DOCS says, the observer example that DOCS holds, and
#                       checks that it writes the output DOCS shows; and the
#                       program main.cpp that DOCS shows, and its output
# Also takes CXX_COMPILER, LINK_FLAGS (for sanitizer builds), CONSUMER_DIR,
# SHARED (the libraries are shared), LIBDIR (their folder under the prefix)
# and EXPECTED (tris-demo's transcript).
cmake_minimum_required(VERSION 3.25)

function(run)
  execute_process(COMMAND ${ARGV} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "failed (${status}): ${ARGV}\n${out}\n${err}")
  endif()
endfunction()

# Runs the program and checks its status and standard output.
function(expect_output expected)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0 OR NOT out STREQUAL expected)
    message(FATAL_ERROR "${ARGN} gave status ${status} and output:\n${out}\n${err}")
  endif()
endfunction()

set(consumer_output "Sous Tri fusion\nSous Tri fusion\nSous Tri fusion\nMalloc\nCopySousTable\n")
string(APPEND consumer_output
       "Sous Tri fusion\nMalloc\nCopySousTable\nSous Tri fusion\nTri fusion\n")
string(APPEND consumer_output "-7 \n12 \n40 \n1 \n2 \n3 \n4 \n8 \nobserved 10 trace lines\n")

# The text of the fenced block of the given language that follows the line
# marker in text.
function(fenced_after text marker language out)
  set(start "${marker}\n```${language}\n")
  string(FIND "${text}" "${start}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "no ${language} block after ${marker}")
  endif()
  string(LENGTH "${start}" skip)
  math(EXPR at "${at} + ${skip}")
  string(SUBSTRING "${text}" ${at} -1 rest)
  string(FIND "${rest}" "\n```" end)
  math(EXPR end "${end} + 1")
  string(SUBSTRING "${rest}" 0 ${end} block)
  set(${out} "${block}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)
if(MODE STREQUAL "install" OR MODE STREQUAL "pkgconfig" OR MODE STREQUAL "docs")
  run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
  if(SHARED)
    set(libraries ${LIBDIR}/libtris.so.2 ${LIBDIR}/libtris_utils.so.1)
  else()
    set(libraries ${LIBDIR}/libtris.a ${LIBDIR}/libtris_utils.a)
  endif()
  foreach(installed bin/tris-demo bin/tris-explain include/tris/tris.hpp include/tris/utils.hpp
          include/tris/observer.hpp include/tris/api.hpp
          ${LIBDIR}/cmake/tris/trisConfig.cmake ${LIBDIR}/cmake/tris/trisConfigVersion.cmake
          ${LIBDIR}/cmake/tris/trisTargets.cmake ${LIBDIR}/pkgconfig/tris.pc ${libraries}
          share/man/man1/tris-demo.1.gz share/man/man1/tris-explain.1.gz
          share/doc/tris/LICENSE share/doc/tris/README.md)
    if(NOT EXISTS ${prefix}/${installed})
      message(FATAL_ERROR "not installed: ${installed}")
    endif()
  endforeach()
  foreach(clashing ${LIBDIR}/libutils.a ${LIBDIR}/libutils.so)
    if(EXISTS ${prefix}/${clashing})
      message(FATAL_ERROR "installed under a name another project may hold: ${clashing}")
    endif()
  endforeach()
endif()

# The documentation's example, built as it says, with the RPATH it says a
# shared install outside the loader's folders needs.
if(MODE STREQUAL "docs")
  find_program(PKG_CONFIG pkg-config REQUIRED)
  file(READ ${DOCS} docs)
  fenced_after("${docs}" "<!-- observer example -->" cpp code)
  fenced_after("${docs}" "<!-- observer example output -->" text expected)
  file(WRITE ${WORK_DIR}/show.cpp "${code}")
  set(ENV{PKG_CONFIG_PATH} ${prefix}/${LIBDIR}/pkgconfig)
  execute_process(COMMAND ${PKG_CONFIG} --cflags --libs tris OUTPUT_VARIABLE flags
                  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${PKG_CONFIG} --variable=libdir tris OUTPUT_VARIABLE libdir
                  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  run(${CXX_COMPILER} -std=c++17 -Wall -Wextra -Werror -o ${WORK_DIR}/show ${WORK_DIR}/show.cpp
      ${flags} -Wl,-rpath,${libdir} ${LINK_FLAGS})
  expect_output("${expected}" ${WORK_DIR}/show)
  # The program that uses the library, main.cpp: the merge sort's trace of
  # {40, -7, 12}, then the sorted table.
  fenced_after("${docs}" "<!-- using example -->" cpp code)
  file(WRITE ${WORK_DIR}/main.cpp "${code}")
  run(${CXX_COMPILER} -std=c++17 -Wall -Wextra -Werror -o ${WORK_DIR}/app ${WORK_DIR}/main.cpp
      ${flags} -Wl,-rpath,${libdir} ${LINK_FLAGS})
  set(trace "Sous Tri fusion\nSous Tri fusion\nSous Tri fusion\nMalloc\nCopySousTable\n")
  string(APPEND trace "Sous Tri fusion\nMalloc\nCopySousTable\nSous Tri fusion\nTri fusion\n")
  expect_output("${trace}-7 \n12 \n40 \n" ${WORK_DIR}/app)
  return()
endif()

if(MODE STREQUAL "pkgconfig")
  find_program(PKG_CONFIG pkg-config REQUIRED)
  set(moved ${WORK_DIR}/moved)
  file(RENAME ${prefix} ${moved})
  file(READ ${EXPECTED} transcript)
  expect_output("${transcript}" ${moved}/bin/tris-demo)
  expect_output("${transcript}" ${moved}/bin/tris-explain -f trace 3 2 5 1 4)

  set(ENV{PKG_CONFIG_PATH} ${moved}/${LIBDIR}/pkgconfig)
  execute_process(COMMAND ${PKG_CONFIG} --cflags --libs tris RESULT_VARIABLE status
                  OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(COMMAND ${PKG_CONFIG} --variable=libdir tris OUTPUT_VARIABLE libdir
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  string(FIND "${flags}" "-I${moved}/" at)
  if(NOT status EQUAL 0 OR NOT at EQUAL 0)
    message(FATAL_ERROR "pkg-config gives '${flags}'")
  endif()
  separate_arguments(flags UNIX_COMMAND "${flags}")
  run(${CXX_COMPILER} -std=c++17 -o ${WORK_DIR}/consumer ${CONSUMER_DIR}/main.cpp ${flags}
      -Wl,-rpath,${libdir} ${LINK_FLAGS})
  expect_output("${consumer_output}" ${WORK_DIR}/consumer)
  return()
endif()

set(configure_args -S ${CONSUMER_DIR} -B ${WORK_DIR}/build -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_CXX_COMPILER=${CXX_COMPILER} "-DCMAKE_EXE_LINKER_FLAGS=${LINK_FLAGS}")
if(MODE STREQUAL "install")
  list(APPEND configure_args -DCMAKE_PREFIX_PATH=${prefix})
else()
  list(APPEND configure_args -DTRIS_SOURCE_DIR=${SOURCE_DIR})
endif()
run(${CMAKE_COMMAND} ${configure_args})
run(${CMAKE_COMMAND} --build ${WORK_DIR}/build)
expect_output("${consumer_output}" ${WORK_DIR}/build/consumer)

# The package is of version 2: a project that asks for 1.x is refused.
if(MODE STREQUAL "install")
  execute_process(COMMAND ${CMAKE_COMMAND} ${configure_args} -B ${WORK_DIR}/build-1
                          -DTRIS_WANTED=1.0
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(status EQUAL 0 OR NOT err MATCHES "version: 2\\.[0-9]+\\.[0-9]+")
    message(FATAL_ERROR "find_package(tris 1.0) was not refused (${status}):\n${out}\n${err}")
  endif()
endif()
