# Checks what the documentation says where a script can tell:
# - the split of sousTriFusion is one text in the library (src/tris.cpp), in
#   the code the pages show (player/listing.cpp), in docs/library.md and in
#   the lesson's sentence in both languages (player/lesson/text.js);
# - no example's -o FILE (or --output=FILE) writes over a file of the
#   sources, as the examples run from the source folder: a file that git
#   lists, or, without git, any file in a folder of the sources.
# - with KIND, the figures of docs/figures.cmake (which takes its other
#   variables), made by this build.
#   cmake -DSOURCE_DIR=... [-DGIT=git] [-DKIND=default ...] -P check_docs.cmake
cmake_minimum_required(VERSION 3.25)
set(failures "")

file(READ ${SOURCE_DIR}/src/tris.cpp library)
if(NOT library MATCHES "size_t middle = ([^;\n]+);")
  message(FATAL_ERROR "src/tris.cpp: no split (size_t middle = ...;) found")
endif()
set(split "${CMAKE_MATCH_1}")
file(READ ${SOURCE_DIR}/player/listing.cpp listing)
if(NOT listing MATCHES "size_t middle = ([^;\n]+);" OR NOT CMAKE_MATCH_1 STREQUAL split)
  string(APPEND failures "player/listing.cpp splits at '${CMAKE_MATCH_1}', the library at '${split}'\n")
endif()
file(READ ${SOURCE_DIR}/docs/library.md text)
string(FIND "${text}" "`${split}`" at)
if(at EQUAL -1)
  string(APPEND failures "docs/library.md does not give the split as `${split}`\n")
endif()
file(READ ${SOURCE_DIR}/player/lesson/text.js text)
# Neither ';' nor an unpaired '[' may stay in a CMake list.
string(REGEX REPLACE "[][;]" "," text "${text}")
string(REGEX MATCHALL "lessonSplit:[^\n]*" lessons "${text}")
list(LENGTH lessons count)
if(count LESS 2)
  string(APPEND failures "player/lesson/text.js: lessonSplit in fewer than two languages\n")
endif()
foreach(lesson IN LISTS lessons)
  string(FIND "${lesson}" "${split}" at)
  if(at EQUAL -1)
    string(APPEND failures "player/lesson/text.js does not give the split as ${split}:${lesson}\n")
  endif()
endforeach()

set(tracked "")
if(GIT)
  execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} ls-files RESULT_VARIABLE status
                  OUTPUT_VARIABLE tracked ERROR_QUIET)
  if(status EQUAL 0)
    string(REPLACE "\n" ";" tracked "${tracked}")
  else()
    set(GIT "")
  endif()
endif()
file(GLOB pages ${SOURCE_DIR}/docs/*.md ${SOURCE_DIR}/docs/*.1)
foreach(page ${SOURCE_DIR}/README.md ${SOURCE_DIR}/packaging/README.md ${pages})
  file(RELATIVE_PATH name ${SOURCE_DIR} ${page})
  file(READ ${page} text)
  string(REPLACE "\\-" "-" text "${text}")
  string(REGEX MATCHALL "[ (](-o|--output=?) *[^ \n`)]+" outputs "${text}")
  foreach(output IN LISTS outputs)
    string(REGEX REPLACE "^[ (](-o|--output=?) *" "" file "${output}")
    if(GIT)
      set(overwritten OFF)
      if(file IN_LIST tracked)
        set(overwritten ON)
      endif()
    elseif(file MATCHES "/" AND EXISTS ${SOURCE_DIR}/${file})
      set(overwritten ON)
    else()
      set(overwritten OFF)
    endif()
    if(overwritten)
      string(APPEND failures "${name}: an example writes over ${file}, a file of the sources\n")
    endif()
  endforeach()
endforeach()

# The figures a command measures, where the build is the one they are of.
if(KIND)
  include(${SOURCE_DIR}/docs/figures.cmake)
endif()

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
