# The one reader of mistakes.txt. Makes, from it and the page's listing, one
# C++ source a mistake: the listing with that mistake's lines replaced, in a
# namespace of its own, with the function that runs it observed;
# mistakes_table.cpp, the table of them all (see mistakes.hpp); and
# mistakes.json, what everything else reads of them (the page's listing, the
# tests):
#   {"source": PATH, "mistakes": [{"name", "sort", "en", "fr", "line",
#    "old": [LINE...], "new": [LINE...]}...]}
# in the order of mistakes.txt, source the file read, line the first line
# of the listing replaced, from 1, and the lines as mistakes.txt gives them,
# markers and all. Nothing is written unless all of it reads: a line that
# is no field, a field missing or given twice, a name given twice or not in
# kebab-case, an unknown sort, a control character, or lines to replace
# that are not in the listing, once and in the part of the mistake's sort,
# stop the build, named by their line of mistakes.txt.
#   cmake -DLISTING=listing.cpp -DMISTAKES=mistakes.txt -DOUTDIR=dir -P mistakes.cmake
# CMake splits lists on ';', which every line of C++ has: inside, a ';' is
# written as a byte 0x01 until the text goes out.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/write_if_changed.cmake)
string(ASCII 1 semicolon)

# The lines of file, an empty one held as one space, which a list keeps.
function(read_lines file out)
  file(READ "${file}" text)
  string(REGEX REPLACE "\n+$" "" text "${text}")
  string(REPLACE ";" "${semicolon}" text "${text}")
  string(REGEX REPLACE "^\n" " \n" text "${text}")
  string(REGEX REPLACE "\n\n" "\n \n" text "${text}")
  string(REGEX REPLACE "\n\n" "\n \n" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

# A C++ string literal of text, and a JSON string; no control character but
# a line's end is in either (the reader refuses them).
function(c_string text out)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  string(REPLACE "\n" "\\n" text "${text}")
  set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()
function(json_string text out)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()
# A JSON array of lines, read_lines' space given back as an empty line.
function(json_lines lines out)
  set(json "")
  foreach(line IN LISTS lines)
    if(line STREQUAL " ")
      set(line "")
    endif()
    json_string("${line}" line)
    if(NOT json STREQUAL "")
      string(APPEND json ", ")
    endif()
    string(APPEND json "${line}")
  endforeach()
  set(${out} "[${json}]" PARENT_SCOPE)
endfunction()

# The line of the listing as a mistake's source has it: its values of type
# long as values of type Value (markers.hpp), which count the work.
function(counted line out)
  string(REGEX REPLACE "(^|[^A-Za-z0-9_])long([^A-Za-z0-9_]|$)" "\\1Value\\2" line "${line}")
  string(REGEX REPLACE "(^|[^A-Za-z0-9_])long([^A-Za-z0-9_]|$)" "\\1Value\\2" line "${line}")
  set(${out} "${line}" PARENT_SCOPE)
endfunction()

function(refuse number text)
  message(FATAL_ERROR "${MISTAKES}:${number}: ${text}")
endfunction()

read_lines("${LISTING}" listing)
list(LENGTH listing listingLength)
# The part of the listing each line is in.
set(parts "")
set(part "")
foreach(line IN LISTS listing)
  if(line MATCHES "^//== ([a-z]+)$")
    set(part "${CMAKE_MATCH_1}")
  endif()
  list(APPEND parts "x${part}")
endforeach()

set(table "")
set(declarations "")
set(json "")
set(names "")
set(sources "")

# Checks the mistake just read, begun on line at, and adds it to the
# table, the declarations, the JSON and the sources to write.
function(finish)
  if(name STREQUAL "")
    return()
  endif()
  foreach(field sort en fr old new)
    if("${${field}}" STREQUAL "")
      refuse(${at} "mistake ${name} has no ${field}")
    endif()
  endforeach()
  if(name IN_LIST names)
    refuse(${at} "two mistakes are named ${name}")
  endif()
  if(NOT sort MATCHES "^(merge|insertion)$")
    refuse(${at} "mistake ${name}: unknown sort '${sort}' (merge or insertion)")
  endif()
  # Where the old lines are, one after the other: exactly once.
  list(LENGTH old oldLength)
  math(EXPR last "${listingLength} - ${oldLength}")
  set(found "")
  foreach(k RANGE 0 ${last})
    set(same ON)
    set(m 0)
    foreach(oldLine IN LISTS old)
      math(EXPR where "${k} + ${m}")
      list(GET listing ${where} line)
      if(NOT line STREQUAL oldLine)
        set(same OFF)
        break()
      endif()
      math(EXPR m "${m} + 1")
    endforeach()
    if(same)
      list(APPEND found ${k})
    endif()
  endforeach()
  list(LENGTH found count)
  if(NOT count EQUAL 1)
    list(GET old 0 shown)
    string(REPLACE "${semicolon}" ";" shown "${shown}")
    refuse(${at} "mistake ${name}: the lines it replaces, from '${shown}', are in ${LISTING} ${count} times, not once")
  endif()
  list(GET parts ${found} where)
  if(NOT where STREQUAL "x${sort}")
    refuse(${at} "mistake ${name}: the lines it replaces are not in the ${sort} part of ${LISTING}")
  endif()

  # The listing with the change, after the declarations it needs.
  string(REPLACE "-" "_" space "${name}")
  set(source "// Generated by mistakes/mistakes.cmake from player/listing.cpp and
// mistakes/mistakes.txt: the listing with the lines of the mistake ${name}
// changed. Do not edit.
#include \"markers.hpp\"
#include \"mistakes.hpp\"

// NOLINTBEGIN
namespace mistakes::${space} {

void triFusion(Value A[], size_t size)${semicolon}
void sousTriFusion(Value A[], size_t first, size_t size)${semicolon}
void fusion(Value A[], size_t first, size_t middle, size_t size)${semicolon}
void copySousTable(const Value mainT[], Value underT[], size_t id, size_t size)${semicolon}
void triInsertion(Value A[], size_t n)${semicolon}
")
  math(EXPR after "${found} + ${oldLength}")
  set(k 0)
  foreach(line IN LISTS listing)
    if(k EQUAL found)
      foreach(newLine IN LISTS new)
        if(newLine STREQUAL " ")
          set(newLine "")
        endif()
        counted("${newLine}" newLine)
        string(APPEND source "${newLine}\n")
      endforeach()
    endif()
    if(k LESS found OR NOT k LESS after)
      if(line STREQUAL " ")
        set(line "")
      endif()
      counted("${line}" line)
      string(APPEND source "${line}\n")
    endif()
    math(EXPR k "${k} + 1")
  endforeach()
  if(sort STREQUAL "merge")
    set(entry "triFusion")
  else()
    set(entry "triInsertion")
  endif()
  string(APPEND source "
Work observe(long A[], size_t n, TrisObserver& observer) {
  const RunScope run(A, n, observer)${semicolon}
  ${entry}(valuesOf(A), n)${semicolon}
  return work()${semicolon}
}

}  // namespace mistakes::${space}
// NOLINTEND
")
  set(mistake_${space} "${source}" PARENT_SCOPE)
  list(APPEND sources "${space}")
  set(sources "${sources}" PARENT_SCOPE)

  math(EXPR line "${found} + 1")
  set(text "")
  foreach(newLine IN LISTS new)
    if(newLine STREQUAL " ")
      set(newLine "")
    endif()
    string(APPEND text "${newLine}\n")
  endforeach()
  c_string("${text}" text)
  c_string("${en}" english)
  c_string("${fr}" french)
  if(sort STREQUAL "insertion")
    set(insertion true)
  else()
    set(insertion false)
  endif()
  string(APPEND declarations
         "namespace ${space} {\nWork observe(long A[], size_t n, TrisObserver& observer)${semicolon}\n}\n")
  string(APPEND table "    {\"${name}\", ${insertion},\n     ${english},\n     ${french},\n"
                      "     ${line}, ${oldLength}, ${text}, ${space}::observe},\n")
  json_string("${en}" english)
  json_string("${fr}" french)
  json_lines("${old}" oldLines)
  json_lines("${new}" newLines)
  if(NOT json STREQUAL "")
    string(APPEND json ",\n")
  endif()
  string(APPEND json "    {\"name\": \"${name}\", \"sort\": \"${sort}\",\n     \"en\": ${english},\n"
                     "     \"fr\": ${french},\n     \"line\": ${line}, \"old\": ${oldLines},\n"
                     "     \"new\": ${newLines}}")
  foreach(out table declarations json)
    set(${out} "${${out}}" PARENT_SCOPE)
  endforeach()
  list(APPEND names "${name}")
  set(names "${names}" PARENT_SCOPE)
endfunction()

# A control character, the tab and the carriage return among them, which a
# field would keep unseen, is refused on its line.
file(READ "${MISTAKES}" text)
string(ASCII 1 first)
string(ASCII 9 tab)
string(ASCII 11 vertical)
string(ASCII 31 unit)
string(ASCII 127 delete)
string(REGEX MATCH "^[^${first}-${tab}${vertical}-${unit}${delete}]*[${first}-${tab}${vertical}-${unit}${delete}]"
       before "${text}")
if(NOT before STREQUAL "")
  string(REGEX REPLACE "[^\n]" "" breaks "${before}")
  string(LENGTH "${breaks}" number)
  math(EXPR number "${number} + 1")
  refuse(${number} "a control character")
endif()

read_lines("${MISTAKES}" entries)
set(name "")
set(number 0)
foreach(entry IN LISTS entries)
  math(EXPR number "${number} + 1")
  if(entry MATCHES "^#")
    continue()
  elseif(entry STREQUAL " ")
    finish()
    set(name "")
  elseif(entry MATCHES "^name: (.*)$")
    finish()
    set(name "${CMAKE_MATCH_1}")
    set(at ${number})
    if(NOT name MATCHES "^[a-z]+(-[a-z]+)*$")
      refuse(${number} "the name '${name}' is not words of small letters joined by '-'")
    endif()
    foreach(field sort en fr old new)
      set(${field} "")
    endforeach()
  elseif(name STREQUAL "")
    refuse(${number} "a line outside a mistake, which begins with 'name: '")
  elseif(entry MATCHES "^(sort|en|fr): (.*)$")
    if(NOT "${${CMAKE_MATCH_1}}" STREQUAL "")
      refuse(${number} "mistake ${name}: a second ${CMAKE_MATCH_1}")
    endif()
    set(${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
  elseif(entry MATCHES "^([-+])( (.*))?$")
    # An empty line, "-" or "+" alone, is held as the listing's are.
    set(line "${CMAKE_MATCH_3}")
    if(line STREQUAL "")
      set(line " ")
    endif()
    if(CMAKE_MATCH_1 STREQUAL "+")
      list(APPEND new "${line}")
    elseif(NOT new STREQUAL "")
      refuse(${number} "mistake ${name}: a line to replace after the lines put in their place")
    else()
      list(APPEND old "${line}")
    endif()
  else()
    string(REPLACE "${semicolon}" ";" entry "${entry}")
    refuse(${number} "mistake ${name}: a line that is none of name, sort, en, fr, - or +: ${entry}")
  endif()
endforeach()
finish()
if(names STREQUAL "")
  refuse(1 "no mistake")
endif()

# Everything read: the files written.
foreach(space IN LISTS sources)
  string(REPLACE "${semicolon}" ";" source "${mistake_${space}}")
  tris_write_if_changed("${OUTDIR}/mistake_${space}.cpp" "${source}")
endforeach()
set(source "// Generated by mistakes/mistakes.cmake from mistakes/mistakes.txt: do not
// edit.
#include \"mistakes.hpp\"

namespace mistakes {

using std::size_t${semicolon}

${declarations}
const Mistake kMistakes[] = {
${table}}${semicolon}

const size_t kMistakeCount = sizeof kMistakes / sizeof kMistakes[0]${semicolon}

}  // namespace mistakes
")
string(REPLACE "${semicolon}" ";" source "${source}")
tris_write_if_changed("${OUTDIR}/mistakes_table.cpp" "${source}")
json_string("${MISTAKES}" from)
string(REPLACE "${semicolon}" ";" json "{\"source\": ${from}, \"mistakes\": [\n${json}\n]}\n")
tris_write_if_changed("${OUTDIR}/mistakes.json" "${json}")
