# docs/figures.cmake against pages with a figure of each kind changed by
# hand, in a copy of the sources: a byte count of the table, a page's size,
# the count of tests, a test left to the default build and not named, the
# version, the demonstration's lines and a page's steps. The check must fail
# and name each; the copy unchanged must pass.
#   cmake -DSOURCE_DIR=... -DWORK_DIR=... <the figures' other variables>
#         -P figures_planted.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK_DIR})
foreach(file README.md docs/building.md docs/library.md docs/performance.md docs/tris-demo.1
             docs/tris-explain.md docs/web-page.md docs/values.sh docs/figures.cmake
             packaging/changelog tests/CMakeLists.txt)
  configure_file(${SOURCE_DIR}/${file} ${WORK_DIR}/${file} COPYONLY)
endforeach()

set(arguments -DMODE=check -DQUICK=ON -DKIND=default -DSOURCE_DIR=${WORK_DIR} -DEXPLAIN=${EXPLAIN}
              -DDEMO=${DEMO} -DBUILD_DIR=${BUILD_DIR} -DVERSION=${VERSION} -DONCE_TESTS=${ONCE_TESTS}
              -P ${WORK_DIR}/docs/figures.cmake)
execute_process(COMMAND ${CMAKE_COMMAND} ${arguments} RESULT_VARIABLE status ERROR_VARIABLE said)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the copy as it is fails:\n${said}")
endif()

# Each plant: the page, a text of it, what it is changed to, and what the
# failure must say, apart by '~'.
set(plants
    "docs/tris-explain.md~| (about ~| (about 9~(about 9"
    "docs/tris-explain.md~`html` about ~`html` about 9~`html` about 9"
    "README.md~counts them (`~counts them (`1~README.md: '(`1"
    "docs/building.md~`lint.order`, ~~names as left to the default build"
    "docs/library.md~libtris2_~libtris2_0.~libtris2_0."
    "docs/tris-demo.1~writes exactly ~writes exactly 1~writes exactly 1"
    "docs/tris-explain.md~With 64 values, the merge sort's ~With 64 values, the merge sort's 1~sort's 1")
foreach(plant IN LISTS plants)
  string(REPLACE "~" ";" parts "${plant}")
  list(GET parts 0 page)
  list(GET parts 1 from)
  list(GET parts 2 to)
  list(GET parts 3 expected)
  file(READ ${WORK_DIR}/${page} text)
  string(FIND "${text}" "${from}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${page}: no '${from}' to change")
  endif()
  string(SUBSTRING "${text}" 0 ${at} before)
  string(LENGTH "${from}" length)
  math(EXPR at "${at} + ${length}")
  string(SUBSTRING "${text}" ${at} -1 after)
  file(WRITE ${WORK_DIR}/${page} "${before}${to}${after}")
  list(APPEND expectations "${expected}")
endforeach()

execute_process(COMMAND ${CMAKE_COMMAND} ${arguments} RESULT_VARIABLE status ERROR_VARIABLE said)
# CMake wraps its message's lines; the page and its text are read unwrapped.
string(REGEX REPLACE "\n  " " " said "${said}")
if(status EQUAL 0)
  message(FATAL_ERROR "every figure planted passed")
endif()
foreach(expected IN LISTS expectations)
  string(FIND "${said}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the figure planted, '${expected}', is not said:\n${said}")
  endif()
endforeach()
