# The one reader of mistakes.txt, mistakes/mistakes.cmake, on files of its
# own (tests/mistakes/): what it writes of two mistakes, byte for byte, and
# the page's listing made from that, with every character a string escapes;
# then each fault of a mistakes.txt refused on its line, in one line naming
# it, with nothing written.
#   cmake -DSOURCE=source-folder -DWORK=scratch-folder -P check_mistakes_reader.cmake
cmake_minimum_required(VERSION 3.25)
set(fixtures ${SOURCE}/tests/mistakes)
set(reader ${SOURCE}/mistakes/mistakes.cmake)

# Runs the reader on listing and the mistakes.txt text in WORK/name:
# its status and what it said, in status and said.
function(read name listing text)
  set(dir ${WORK}/${name})
  file(REMOVE_RECURSE ${dir})
  file(MAKE_DIRECTORY ${dir}/out)
  file(WRITE ${dir}/mistakes.txt "${text}")
  execute_process(COMMAND ${CMAKE_COMMAND} -DLISTING=${listing} -DMISTAKES=${dir}/mistakes.txt
                          -DOUTDIR=${dir}/out -P ${reader}
                  RESULT_VARIABLE code ERROR_VARIABLE err OUTPUT_VARIABLE out)
  set(status "${code}" PARENT_SCOPE)
  set(said "${out}${err}" PARENT_SCOPE)
endfunction()

function(fail text)
  set_property(GLOBAL APPEND_STRING PROPERTY failures "${text}\n")
endfunction()
function(expect_same path expected)
  file(READ ${path} got)
  file(READ ${expected} want)
  if(NOT got STREQUAL want)
    fail("${path} is not ${expected}:\n${got}")
  endif()
endfunction()

# Two mistakes read: the JSON, the table, the page's listing.
file(READ ${fixtures}/mistakes.txt fixture)
read(good ${fixtures}/listing.cpp "${fixture}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the fixture refused:\n${said}")
endif()
set(out ${WORK}/good/out)
file(READ ${out}/mistakes.json json)
string(REPLACE "${WORK}/good/mistakes.txt" "MISTAKES" json "${json}")
file(WRITE ${out}/mistakes-shown.json "${json}")
expect_same(${out}/mistakes-shown.json ${fixtures}/mistakes.json)
expect_same(${out}/mistakes_table.cpp ${fixtures}/mistakes_table.cpp)
execute_process(COMMAND ${CMAKE_COMMAND} -DLISTING=${fixtures}/listing.cpp -DMISTAKES=${out}/mistakes.json
                        -DOUTPUT=${out}/listing.js -P ${SOURCE}/player/listing.cmake
                RESULT_VARIABLE code ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  fail("listing.cmake on the mistakes read: ${err}")
else()
  expect_same(${out}/listing.js ${fixtures}/listing.js)
endif()
# A bad marker in a mistake's line is said to be in mistakes.txt.
string(REPLACE "+   puts(\"again\");" "+   STEP(x); puts(\"again\");" marked "${fixture}")
read(marked ${fixtures}/listing.cpp "${marked}")
execute_process(COMMAND ${CMAKE_COMMAND} -DLISTING=${fixtures}/listing.cpp
                        -DMISTAKES=${WORK}/marked/out/mistakes.json -DOUTPUT=${WORK}/marked/out/listing.js
                        -P ${SOURCE}/player/listing.cmake
                RESULT_VARIABLE code ERROR_VARIABLE err)
string(REGEX REPLACE "[ \n]+" " " err "${err}")
if(code EQUAL 0 OR NOT err MATCHES "${WORK}/marked/mistakes.txt: a marker that is neither")
  fail("a bad marker in a mistake: ${code} ${err}")
endif()

# Each fault of a mistakes.txt: the text, and the line and words refused.
function(refused name text words)
  read(${name} ${fixtures}/listing.cpp "${text}")
  file(GLOB written ${WORK}/${name}/out/*)
  # CMake indents a message and may wrap it: read as one line.
  string(REGEX REPLACE "[ \n]+" " " said "${said}")
  string(REGEX REPLACE "[ \n]+" " " words "${words}")
  string(FIND "${said}" "${WORK}/${name}/mistakes.txt:${words}" at)
  if(status EQUAL 0 OR at EQUAL -1 OR written)
    fail("${name}: status ${status}, files ${written}, said: ${said}\n  expected: mistakes.txt:${words}")
  endif()
endfunction()
set(head "name: quoted-trace\nsort: merge\nen: Says.\nfr: Dit.\n")
set(change "-   puts(\"Tri fusion\");  STEP(triFusionLine, size);\n+   puts(\"x\");\n")
string(ASCII 9 tab)
string(ASCII 13 return)
refused(outside "stray\n${head}${change}" "1: a line outside a mistake, which begins with 'name: '")
refused(kebab "name: Quoted_trace\nsort: merge\n"
        "1: the name 'Quoted_trace' is not words of small letters joined by '-'")
refused(missing "name: quoted-trace\nsort: merge\nen: Says.\n${change}" "1: mistake quoted-trace has no fr")
refused(twice "${head}en: Again.\n${change}" "5: mistake quoted-trace: a second en")
refused(named "${head}${change}\n${head}${change}" "8: two mistakes are named quoted-trace")
refused(sort "name: quoted-trace\nsort: quick\nen: Says.\nfr: Dit.\n${change}"
        "1: mistake quoted-trace: unknown sort 'quick' (merge or insertion)")
refused(absent "${head}-   puts(\"Tri\");\n+   puts(\"x\");\n"
        "1: mistake quoted-trace: the lines it replaces, from '  puts(\"Tri\");', are in ${fixtures}/listing.cpp 0 times, not once")
refused(often "${head}- }\n+ };\n"
        "1: mistake quoted-trace: the lines it replaces, from '}', are in ${fixtures}/listing.cpp 2 times, not once")
refused(part "name: quoted-trace\nsort: insertion\nen: Says.\nfr: Dit.\n${change}"
        "1: mistake quoted-trace: the lines it replaces are not in the insertion part of ${fixtures}/listing.cpp")
refused(order "${head}+   puts(\"x\");\n-   puts(\"Tri fusion\");  STEP(triFusionLine, size);\n"
        "6: mistake quoted-trace: a line to replace after the lines put in their place")
refused(field "${head}what: this\n${change}"
        "5: mistake quoted-trace: a line that is none of name, sort, en, fr, - or +: what: this")
refused(tab "${head}${change}+${tab}x\n" "7: a control character")
# A carriage return ending a line is read as its end; one inside a line is
# refused.
refused(return "${head}${change}\nname: a${return}b\n" "8: a control character")
refused(none "# nothing\n\n" "1: no mistake")

get_property(failures GLOBAL PROPERTY failures)
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
