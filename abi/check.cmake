# Compares a shared library with the baseline of its ABI, or, with
# -DREFRESH=ON, writes the baseline anew from it.
#   -DLIBRARY=   the built library (libtris.so.2, say), with debug information
#   -DBASELINE=  its baseline, written by abidw
#   -DHEADERS=   the folder of its public headers; types declared elsewhere
#                are the library's own business
#   -DSUPPRESSIONS= the changes that are compatible by the library's rules
#   -DABIDIFF= -DABIDW=  the tools, from libabigail (Debian: abigail-tools)
# Fails on an incompatible change, a removed or changed function or variable,
# or a changed type or vtable they reach, unless the SONAME changed as well;
# additions are compatible. abidiff's status says a change (4) or an
# incompatible one (8), but some incompatible changes come with 4 alone, so
# its report is read too.
cmake_minimum_required(VERSION 3.25)

get_filename_component(name ${LIBRARY} NAME)
if(NOT ABIDIFF OR NOT ABIDW)
  message(FATAL_ERROR "abi-check: abidiff and abidw are needed (Debian: abigail-tools)")
endif()

if(REFRESH)
  execute_process(COMMAND ${ABIDW} --headers-dir ${HEADERS} --drop-private-types
                          --no-corpus-path --no-comp-dir-path --short-locs
                          --out-file ${BASELINE} ${LIBRARY}
                  RESULT_VARIABLE status ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "abi-check: abidw ${name} failed (${status}): ${err}")
  endif()
  message(STATUS "abi-check: wrote the baseline ${BASELINE}")
  return()
endif()

if(NOT EXISTS ${BASELINE})
  message(FATAL_ERROR "abi-check: no baseline for ${name}: ${BASELINE} is missing")
endif()

file(READ ${BASELINE} baseline_text LIMIT 4096)
string(REGEX MATCH "soname='([^']*)'" _ "${baseline_text}")
set(baseline_soname "${CMAKE_MATCH_1}")
execute_process(COMMAND ${ABIDW} --no-corpus-path --drop-private-types --headers-dir ${HEADERS}
                        ${LIBRARY}
                RESULT_VARIABLE status OUTPUT_VARIABLE library_text ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "abi-check: abidw ${name} failed (${status}): ${err}")
endif()
string(REGEX MATCH "soname='([^']*)'" _ "${library_text}")
set(soname "${CMAKE_MATCH_1}")

execute_process(COMMAND ${ABIDIFF} --fail-no-debug-info --drop-private-types
                        --suppressions ${SUPPRESSIONS} --headers-dir2 ${HEADERS}
                        ${BASELINE} ${LIBRARY}
                RESULT_VARIABLE status OUTPUT_VARIABLE report ERROR_VARIABLE err)
if(NOT status MATCHES "^[0-9]+$" OR status EQUAL 1 OR status EQUAL 2 OR status EQUAL 3)
  message(FATAL_ERROR "abi-check: abidiff ${name} failed (${status}): ${err}${report}")
endif()
if(status EQUAL 0)
  message(STATUS "abi-check: ${name}: the same ABI as the baseline ${baseline_soname}")
  return()
endif()

# A summary line reads, for example,
#   "Functions changes summary: 1 Removed, 2 Changed (3 filtered out), 0 Added functions".
set(broken OFF)
if(status GREATER_EQUAL 8 OR report MATCHES "incompatible")
  set(broken ON)
endif()
string(REGEX MATCHALL "summary: [0-9]+ Removed(, [0-9]+ Changed)?" counts "${report}")
foreach(count ${counts})
  if(NOT count MATCHES "summary: 0 Removed(, 0 Changed)?$")
    set(broken ON)
  endif()
endforeach()

if(NOT broken)
  message(STATUS "abi-check: ${name}: compatible additions to the baseline:\n${report}")
elseif(NOT soname STREQUAL baseline_soname)
  message(STATUS "abi-check: ${name}: incompatible changes, and the SONAME changed from "
                 "${baseline_soname} to ${soname}, as it must; refresh the baseline "
                 "(target abi-baseline) once this is released:\n${report}")
else()
  message(FATAL_ERROR "abi-check: ${name}: incompatible changes against the baseline, with "
                      "the same SONAME ${soname}: change the ABI version of the library "
                      "or the change:\n${report}")
endif()
