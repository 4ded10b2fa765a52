# Builds and runs the consumer project against this build of the library.
#   -DMODE=install     installs BUILD_DIR into a prefix under WORK_DIR and
#                      finds it with find_package
#   -DMODE=subdirectory adds SOURCE_DIR with add_subdirectory
# Also takes CXX_COMPILER, LINK_FLAGS (for sanitizer builds) and CONSUMER_DIR.
cmake_minimum_required(VERSION 3.20)

function(run)
  execute_process(COMMAND ${ARGV} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "failed (${status}): ${ARGV}\n${out}\n${err}")
  endif()
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
set(configure_args -S ${CONSUMER_DIR} -B ${WORK_DIR}/build -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_CXX_COMPILER=${CXX_COMPILER} "-DCMAKE_EXE_LINKER_FLAGS=${LINK_FLAGS}")
if(MODE STREQUAL "install")
  run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${WORK_DIR}/prefix)
  foreach(installed bin/tris-demo include/tris/tris.hpp include/tris/utils.hpp
          lib/cmake/tris/trisConfig.cmake lib/cmake/tris/trisConfigVersion.cmake
          lib/cmake/tris/trisTargets.cmake lib/libtris.a lib/libutils.a)
    if(NOT EXISTS ${WORK_DIR}/prefix/${installed})
      message(FATAL_ERROR "not installed: ${installed}")
    endif()
  endforeach()
  list(APPEND configure_args -DCMAKE_PREFIX_PATH=${WORK_DIR}/prefix)
else()
  list(APPEND configure_args -DTRIS_SOURCE_DIR=${SOURCE_DIR})
endif()

run(${CMAKE_COMMAND} ${configure_args})
run(${CMAKE_COMMAND} --build ${WORK_DIR}/build)
execute_process(COMMAND ${WORK_DIR}/build/consumer RESULT_VARIABLE status OUTPUT_VARIABLE out)

set(expected "Sous Tri fusion\nSous Tri fusion\nSous Tri fusion\nMalloc\nCopySousTable\n")
string(APPEND expected "Sous Tri fusion\nMalloc\nCopySousTable\nSous Tri fusion\nTri fusion\n")
string(APPEND expected "-7 \n12 \n40 \n1 \n2 \n3 \n4 \n8 \n")
if(NOT status EQUAL 0 OR NOT out STREQUAL expected)
  message(FATAL_ERROR "consumer gave status ${status} and output:\n${out}")
endif()
