# After a run of CTest, one line: how many tests ran, passed, were skipped
# and failed, and the names of the skipped ones; read from CTest's log of
# the run. A test is skipped as CTest judges it: its output says SKIP: (the
# line of tests/needs.sh and of the node tests), or GoogleTest's [  SKIPPED ].
#   cd build && cmake -P tests_summary.cmake
cmake_minimum_required(VERSION 3.25)
# CTest runs this in the build folder, while its log is still
# LastTest.log.tmp.
set(LOG Testing/Temporary/LastTest.log)
if(EXISTS "${LOG}.tmp")
  set(LOG "${LOG}.tmp")
elseif(NOT EXISTS "${LOG}")
  return()
endif()
# Only the lines that matter: a whole log's brackets would not stay a list.
file(STRINGS "${LOG}" lines
     REGEX "^[0-9]+/[0-9]+ Test: |^SKIP: |\\[  SKIPPED \\]|^Test Pass")
set(run 0)
set(passed 0)
set(skipped "")
set(name "")
set(skip OFF)
foreach(line IN LISTS lines)
  if(line MATCHES "^[0-9]+/[0-9]+ Test: (.*)$")
    set(name "${CMAKE_MATCH_1}")
    set(skip OFF)
    math(EXPR run "${run} + 1")
  elseif(line MATCHES "^Test Pass")
    if(skip)
      list(APPEND skipped "${name}")
    else()
      math(EXPR passed "${passed} + 1")
    endif()
  else()
    set(skip ON)
  endif()
endforeach()
list(LENGTH skipped count)
# Whatever did not pass nor skip failed (CTest's "Failed", "Timeout", "Not Run").
math(EXPR failed "${run} - ${passed} - ${count}")
if(run EQUAL 0)
  return()
elseif(count EQUAL 0)
  set(summary "${run} tests: ${passed} passed, none skipped, ${failed} failed")
else()
  list(JOIN skipped ", " names)
  set(summary "${run} tests: ${passed} passed, ${count} skipped (${names}), ${failed} failed")
endif()
# On standard output, which CTest shows, as it does not show standard error.
execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${summary}")
