# The C++ sources as clang-format lays them out (.clang-format): a file that
# is not fails the test, with clang-format's lines saying where.
#   cmake -DSOURCE_DIR=... -DCLANG_FORMAT=clang-format -P format.cmake
# player/listing.cpp is left out: its lines are the page's listing, laid out
# to be read beside the steps.
set(globs "")
foreach(dir src common explain check tests fuzz mistakes)
  list(APPEND globs ${SOURCE_DIR}/${dir}/*.cpp ${SOURCE_DIR}/${dir}/*.hpp)
endforeach()
list(APPEND globs ${SOURCE_DIR}/bench/*.cpp ${SOURCE_DIR}/player/*.hpp ${SOURCE_DIR}/web/*.cpp)
file(GLOB sources ${globs})
list(SORT sources)
execute_process(COMMAND ${CLANG_FORMAT} --dry-run -Werror ${sources}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "not as clang-format lays them out: the files above "
                      "(clang-format -i FILE lays one out)")
endif()
list(LENGTH sources count)
message(STATUS "${count} files as clang-format lays them out")
