# abi-check on planted changes: a copy of the sorts' sources, changed, built
# as a shared library and compared with the baseline. Each incompatible
# change must fail unless the SONAME changes too; compatible ones must pass.
#   -DSOURCE_DIR= -DWORK_DIR= -DCXX= -DABIDIFF= -DABIDW= (the tools' paths)
cmake_minimum_required(VERSION 3.25)

set(failures "")

# Builds the sources with each "file|from|to" replacement made, under soname,
# then runs abi-check on it and expects it to pass (PASS) or fail (FAIL) with
# a message matching pattern. In from and to, % stands for ';', on which
# CMake would split them.
function(plant name soname expected pattern)
  set(dir ${WORK_DIR}/${name})
  file(REMOVE_RECURSE ${dir})
  file(MAKE_DIRECTORY ${dir})
  file(GLOB sources ${SOURCE_DIR}/src/*.hpp ${SOURCE_DIR}/src/tris.cpp)
  file(COPY ${sources} DESTINATION ${dir})
  foreach(change ${ARGN})
    string(REPLACE "|" ";" parts "${change}")
    list(GET parts 0 file)
    list(GET parts 1 from)
    list(GET parts 2 to)
    string(REPLACE "%" ";" from "${from}")
    string(REPLACE "%" ";" to "${to}")
    file(READ ${dir}/${file} text)
    string(REPLACE "${from}" "${to}" changed "${text}")
    if(changed STREQUAL text)
      message(FATAL_ERROR "${name}: '${from}' is not in ${file}")
    endif()
    file(WRITE ${dir}/${file} "${changed}")
  endforeach()
  execute_process(COMMAND ${CXX} -std=c++17 -O2 -g -fPIC -shared -fvisibility=hidden
                          -fvisibility-inlines-hidden -I${dir} ${dir}/tris.cpp
                          -Wl,-soname,${soname} -o ${dir}/${soname}
                  RESULT_VARIABLE status ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name}: the build failed: ${err}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -DLIBRARY=${dir}/${soname}
                          -DBASELINE=${BASELINE} -DHEADERS=${dir}
                          -DSUPPRESSIONS=${SOURCE_DIR}/abi/suppressions
                          -DABIDIFF=${ABIDIFF} -DABIDW=${ABIDW}
                          -P ${SOURCE_DIR}/abi/check.cmake
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REGEX REPLACE "[ \n]+" " " said "${out}${err}")
  if((expected STREQUAL "PASS") EQUAL (status EQUAL 0) AND said MATCHES "${pattern}")
    message("ok: ${name}")
  else()
    set(failures "${failures}\n${name}: status ${status}, expected ${expected} /${pattern}/:\n${out}${err}" PARENT_SCOPE)
  endif()
endfunction()

set(BASELINE ${SOURCE_DIR}/abi/libtris.abi)
set(virtual "observer.hpp|  virtual void step(|  virtual void started() noexcept {}\n  virtual void step(")

plant(unchanged libtris.so.2 PASS "the same ABI as the baseline")
plant(virtual-inserted libtris.so.2 FAIL "incompatible changes.*member function insertion" ${virtual})
plant(member-inserted libtris.so.2 FAIL "incompatible changes.*data member insertion"
      "observer.hpp|  TrisStepKind kind%|  TrisStepKind kind%\n  int version%")
plant(function-removed libtris.so.2 FAIL "1 Removed.*triInsertion"
      "tris.hpp|TRIS_API void triInsertion(|void triInsertion(")
plant(parameter-changed libtris.so.2 FAIL "1 Removed.*triInsertion"
      "tris.hpp|void triInsertion(long A[], std::size_t n)|void triInsertion(long A[], int n)"
      "tris.cpp|void triInsertion(long A[], std::size_t n)|void triInsertion(long A[], int n)")
plant(member-at-end libtris.so.2 PASS "the same ABI"
      "observer.hpp|  std::size_t j%|  std::size_t j%\n  std::size_t k%")
plant(kind-added libtris.so.2 PASS "the same ABI"
      "observer.hpp|  KeyStored,|  KeyStored,\n  KeyCounted,")
plant(function-added libtris.so.2 PASS "compatible additions.*triNothing"
      "tris.hpp|TRIS_API void triInsertion(|TRIS_API void triNothing() noexcept%\nTRIS_API void triInsertion("
      "tris.cpp|void triInsertion(long A[]|void triNothing() noexcept {}\nvoid triInsertion(long A[]")
plant(soname-changed libtris.so.3 PASS "SONAME changed from libtris.so.2 to libtris.so.3" ${virtual})
set(BASELINE ${WORK_DIR}/none.abi)
plant(no-baseline libtris.so.2 FAIL "no baseline for libtris.so.2: .*none.abi is missing")
set(BASELINE ${SOURCE_DIR}/abi/libtris.abi)
set(ABIDIFF "")
plant(no-abidiff libtris.so.2 FAIL "abidiff and abidw are needed")

if(failures)
  message(FATAL_ERROR "abi-check did not judge these changes as it should:${failures}")
endif()
