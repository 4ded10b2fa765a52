# The tests a build skips for want of a tool, said when it is configured, a
# line for each thing lacking and every test it takes; and after each run of
# CTest a line that counts the tests run, passed, skipped and failed, since
# CTest's own summary counts a skipped test as passed.
#   tris_skipped(WHY TEST...)  says that each TEST is skipped, lacking WHY
#   tris_tests_summary()       has CTest say the count after each run

function(tris_skipped why)
  if(NOT ARGN)
    return()
  endif()
  set(tests ${ARGN})
  list(POP_BACK tests last)
  if(tests)
    list(JOIN tests ", " names)
    set(names "${names} and ${last}")
  else()
    set(names "${last}")
  endif()
  message(STATUS "Skipped for want of a tool: ${names} (${why})")
endfunction()

function(tris_tests_summary)
  file(WRITE ${CMAKE_BINARY_DIR}/CTestCustom.cmake
       "set(CTEST_CUSTOM_POST_TEST \"\\\"${CMAKE_COMMAND}\\\" "
       "-P \\\"${PROJECT_SOURCE_DIR}/cmake/tests_summary.cmake\\\"\")\n")
endfunction()
