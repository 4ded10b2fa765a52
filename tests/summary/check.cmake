# The line CTest's runs end with, from a log of CTest's own format: a test
# passed, one skipped by its status (SKIP: from needs.sh), one by
# GoogleTest's [  SKIPPED ], one failed and one timed out.
#   cmake -DSCRIPT=cmake/tests_summary.cmake -DWORK_DIR=... -P check.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/Testing/Temporary)
set(log "")
foreach(test "a||Test Passed." "b|SKIP: node is needed and not on PATH|Test Passed."
             "c|[  SKIPPED ] c (0 ms)|Test Pass Reason:" "d||Test Failed." "e||Test Failed.")
  string(REPLACE "|" ";" parts "${test}")
  list(GET parts 0 name)
  list(GET parts 1 output)
  list(GET parts 2 status)
  string(APPEND log "1/5 Testing: ${name}\n1/5 Test: ${name}\nCommand: \"/bin/true\"\nOutput:\n"
         "----------------------------------------------------------\n${output}\n"
         "<end of output>\nTest time =   0.00 sec\n"
         "----------------------------------------------------------\n${status}\n\n")
endforeach()
file(WRITE ${WORK_DIR}/Testing/Temporary/LastTest.log.tmp "${log}")
execute_process(COMMAND ${CMAKE_COMMAND} -P ${SCRIPT} WORKING_DIRECTORY ${WORK_DIR}
                OUTPUT_VARIABLE line RESULT_VARIABLE status)
set(expected "5 tests: 1 passed, 2 skipped (b, c), 2 failed\n")
if(NOT status EQUAL 0 OR NOT line STREQUAL expected)
  message(FATAL_ERROR "status ${status}, said '${line}', not '${expected}'")
endif()
