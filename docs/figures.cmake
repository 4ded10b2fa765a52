# The figures of README.md and docs/ that a command measures, measured from
# a build and compared with the pages' text (MODE check, in the test
# docs.facts), or written into it (MODE write, the target docs-figures):
#   cmake -DMODE=check|write -DSOURCE_DIR=... -DKIND=default|web -DBUILD_DIR=...
#         -DVERSION=... [-DEXPLAIN=tris-explain -DDEMO=tris-demo] [-DONCE_TESTS=a,b,...]
#         [-DWEB_PAGE=tris-sorts.html] [-DQUICK=ON] -P figures.cmake
# or included by a script with its own failures, which it adds to.
# KIND default: the lines of tris-demo, the bytes each format of
# tris-explain writes, its pictures' and pages' sizes and its steps at 64
# values, the count of the default build's tests and the tests the other
# builds leave to it; KIND web: the web page's size and
# the web build's tests. Each figure is found by the text around it, with
# any white space where the template has a space, so that a figure moved or
# reworded is said missing rather than passed over. QUICK leaves out the
# measures of several seconds (the JSON steps of the insertion sort of 10^4
# values, 2.3 GB and 4.7 GB), which MODE write always makes.
# A timing is not here: it keeps its command beside it, as measured.
cmake_minimum_required(VERSION 3.25)
if(NOT DEFINED failures)
  set(failures "")
endif()
set(pages "")

# NUMBER with a comma between each group of three digits.
function(grouped var number)
  set(out "")
  while(number MATCHES "^([0-9]+)([0-9][0-9][0-9])$")
    set(out ",${CMAKE_MATCH_2}${out}")
    set(number "${CMAKE_MATCH_1}")
  endwhile()
  set(${var} "${number}${out}" PARENT_SCOPE)
endfunction()

# BYTES / DIVISOR, rounded, with DECIMALS decimals (0 or 1).
function(rounded var bytes divisor decimals)
  if(decimals EQUAL 1)
    math(EXPR tenths "(${bytes} * 10 + ${divisor} / 2) / ${divisor}")
    math(EXPR whole "${tenths} / 10")
    math(EXPR tenth "${tenths} % 10")
    set(${var} "${whole}.${tenth}" PARENT_SCOPE)
  else()
    math(EXPR whole "(${bytes} + ${divisor} / 2) / ${divisor}")
    set(${var} "${whole}" PARENT_SCOPE)
  endif()
endfunction()

# The bytes a shell pipeline writes.
function(bytes_of var pipeline)
  execute_process(COMMAND sh -c "set -e; ${pipeline} | wc -c" OUTPUT_VARIABLE out
                  RESULT_VARIABLE status OUTPUT_STRIP_TRAILING_WHITESPACE)
  string(STRIP "${out}" out)
  if(NOT status EQUAL 0 OR NOT out MATCHES "^[0-9]+$")
    message(FATAL_ERROR "figures: '${pipeline}' failed (${status})")
  endif()
  set(${var} "${out}" PARENT_SCOPE)
endfunction()

# The names of the tests of the build in DIR, as CTest reads them: its
# CTestTestfile.cmake, the folders it adds and the tests GoogleTest lists
# (written as CTest starts, from each program's list). Not ctest -N, which
# would write over the log of the run that this may be part of.
function(tests_in var dir)
  set(names "")
  if(NOT EXISTS ${dir}/CTestTestfile.cmake)
    set(${var} "" PARENT_SCOPE)
    return()
  endif()
  file(STRINGS ${dir}/CTestTestfile.cmake lines REGEX "^(add_test|include|subdirs)\\(")
  foreach(line IN LISTS lines)
    if(line MATCHES "^add_test\\(\\[=\\[([^]]+)\\]=\\]")
      list(APPEND names "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^include\\(\"(.*)_include\\.cmake\"\\)$")
      set(listed "${CMAKE_MATCH_1}_tests.cmake")
      if(NOT EXISTS "${listed}")
        message(FATAL_ERROR "figures: ${listed} is not written: run ctest -N in ${BUILD_DIR} first")
      endif()
      file(STRINGS "${listed}" found REGEX "^add_test\\(")
      foreach(test IN LISTS found)
        if(test MATCHES "^add_test\\(\\[=\\[([^]]+)\\]=\\]")
          list(APPEND names "${CMAKE_MATCH_1}")
        endif()
      endforeach()
    elseif(line MATCHES "^subdirs\\(\"(.*)\"\\)$")
      tests_in(more ${dir}/${CMAKE_MATCH_1})
      list(APPEND names ${more})
    endif()
  endforeach()
  set(${var} ${names} PARENT_SCOPE)
endfunction()

# In MODE write, outside a run of CTest, GoogleTest's lists made new first.
if(MODE STREQUAL "write")
  execute_process(COMMAND ${CMAKE_CTEST_COMMAND} --test-dir ${BUILD_DIR} -N OUTPUT_QUIET
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "figures: ctest -N in ${BUILD_DIR} failed")
  endif()
endif()

# The pages with figures, each read once, kept in page_<name>.
set(pages README.md docs/building.md docs/library.md docs/performance.md docs/tris-demo.1
          docs/tris-explain.md docs/web-page.md)
foreach(page IN LISTS pages)
  string(MAKE_C_IDENTIFIER "${page}" id)
  file(READ ${SOURCE_DIR}/${page} page_${id})
endforeach()

# The figure of PAGE that TEMPLATE shows: its text, with {name} where the
# value of figure_name goes. Checked: the text must be found once, and read
# as the build made it; written: the page's text made so. Under QUICK a
# figure not measured may read as any number.
function(figure page template)
  string(MAKE_C_IDENTIFIER "${page}" id)
  if(NOT DEFINED page_${id})
    message(FATAL_ERROR "figures: ${page} is not among the pages read")
  endif()
  set(number "[0-9][0-9,.]*")
  set(count 0)
  set(rest "${template}")
  while(NOT rest STREQUAL "")
    if(rest MATCHES "^{([a-z0-9_]+)}(.*)$")
      set(name_${count} "${CMAKE_MATCH_1}")
      set(rest "${CMAKE_MATCH_2}")
      if(NOT DEFINED figure_${name_${count}} AND NOT QUICK)
        message(FATAL_ERROR "figures: ${page}: no figure {${name_${count}}} is measured")
      endif()
      set(piece_${count} "${number}")
    else()
      string(REGEX MATCH "^[^{]+" literal "${rest}")
      string(LENGTH "${literal}" length)
      string(SUBSTRING "${rest}" ${length} -1 rest)
      string(REGEX REPLACE "([][.*+?^$()|\\])" "\\\\\\1" literal "${literal}")
      string(REGEX REPLACE " +" "[ \n]+" literal "${literal}")
      set(name_${count} "")
      set(piece_${count} "${literal}")
    endif()
    math(EXPR count "${count} + 1")
  endwhile()
  math(EXPR last "${count} - 1")
  set(regex "")
  foreach(i RANGE ${last})
    string(APPEND regex "${piece_${i}}")
  endforeach()
  string(REGEX MATCHALL "${regex}" found "${page_${id}}")
  list(LENGTH found times)
  if(NOT times EQUAL 1)
    string(APPEND failures "${page}: '${template}' found ${times} times, not once\n")
    set(failures "${failures}" PARENT_SCOPE)
    return()
  endif()
  # Each figure put in its place, the text around it kept as the page has it.
  set(made "${found}")
  foreach(k RANGE ${last})
    if(name_${k} STREQUAL "" OR NOT DEFINED figure_${name_${k}})
      continue()
    endif()
    set(before "")
    set(after "")
    foreach(i RANGE ${last})
      if(i LESS k)
        string(APPEND before "${piece_${i}}")
      elseif(i GREATER k)
        string(APPEND after "${piece_${i}}")
      endif()
    endforeach()
    string(REGEX REPLACE "^(${before})${number}(${after})$" "\\1${figure_${name_${k}}}\\2" made
           "${made}")
  endforeach()
  if(MODE STREQUAL "write")
    string(REPLACE "${found}" "${made}" page_${id} "${page_${id}}")
    set(page_${id} "${page_${id}}" PARENT_SCOPE)
  elseif(NOT made STREQUAL found)
    string(APPEND failures "${page}: '${found}', where the build made '${made}'\n")
    set(failures "${failures}" PARENT_SCOPE)
  endif()
endfunction()

if(KIND STREQUAL "default")
  # The bytes each format writes, for values of up to six digits.
  set(values "sh ${SOURCE_DIR}/docs/values.sh")
  foreach(n 10 100 1000 10000 100000)
    foreach(sort merge insertion)
      foreach(format tree trace json)
        set(key ${format}_${sort}_${n})
        if(sort STREQUAL "insertion" AND n EQUAL 100000 AND NOT format STREQUAL "trace")
          # Worked out from 10^4: the tree would take a minute, the JSON steps
          # some 230 GB.
          continue()
        endif()
        if(QUICK AND key STREQUAL "json_insertion_10000")
          # 2.3 GB, in some seconds.
          continue()
        endif()
        bytes_of(bytes_${key} "${values} ${n} | ${EXPLAIN} -s ${sort} -f ${format}")
        grouped(figure_${key} ${bytes_${key}})
      endforeach()
    endforeach()
  endforeach()
  foreach(format tree trace json)
    foreach(sort merge insertion)
      set(key ${format}_${sort})
      if(DEFINED bytes_${key}_10000)
        rounded(figure_${key}_each ${bytes_${key}_10000} 10000 0)
        grouped(figure_${key}_each ${figure_${key}_each})
      endif()
    endforeach()
    set(row "| `${format}`, merge | {${format}_merge_10} | {${format}_merge_100} | {${format}_merge_1000} "
            "| {${format}_merge_10000} | {${format}_merge_100000} | {${format}_merge_each} |")
    string(CONCAT row ${row})
    figure(docs/tris-explain.md "${row}")
  endforeach()
  # The insertion sort at 10^5 is ten (a row a key) or a hundred times (a
  # line a move) its size at 10^4.
  rounded(figure_tree_insertion_100000 ${bytes_tree_insertion_10000} 100000 1)
  figure(docs/tris-explain.md
         "| `tree`, insertion | {tree_insertion_10} | {tree_insertion_100} | {tree_insertion_1000} | {tree_insertion_10000} | (about {tree_insertion_100000} MB) | {tree_insertion_each} |")
  figure(docs/tris-explain.md
         "| `trace`, insertion | {trace_insertion_10} | {trace_insertion_100} | {trace_insertion_1000} | {trace_insertion_10000} | {trace_insertion_100000} | {trace_insertion_each} |")
  if(DEFINED bytes_json_insertion_10000)
    rounded(figure_json_insertion_100000 ${bytes_json_insertion_10000} 10000000 0)
    grouped(figure_json_insertion_100000 ${figure_json_insertion_100000})
    rounded(figure_json_insertion_gb ${bytes_json_insertion_10000} 1000000000 1)
  endif()
  figure(docs/tris-explain.md
         "| `json`, insertion | {json_insertion_10} | {json_insertion_100} | {json_insertion_1000} | {json_insertion_10000} | (about {json_insertion_100000} GB) | {json_insertion_each} |")
  figure(docs/tris-explain.md "n(n − 1)/4 of them: about 23n² bytes, {json_insertion_gb} GB in")
  figure(docs/tris-explain.md "some {json_insertion_100000} GB for 10^5.")
  rounded(figure_json_merge_kb_10000 ${bytes_json_merge_10000} 10000000 1)
  rounded(figure_json_merge_kb_100000 ${bytes_json_merge_100000} 100000000 1)
  figure(docs/tris-explain.md "writes: {json_merge_kb_10000} KB a value at 10^4, {json_merge_kb_100000} KB at 10^5,")
  # Sorted values move none; descending ones every pair.
  bytes_of(sorted "seq 10000 | ${EXPLAIN} -s insertion -f json")
  rounded(figure_json_sorted ${sorted} 1000000 1)
  figure(docs/tris-explain.md "Sorted values move none ({json_sorted} MB for 10^4)")
  if(NOT QUICK)
    bytes_of(descending "seq 10000 -1 1 | ${EXPLAIN} -s insertion -f json")
    rounded(figure_json_descending ${descending} 1000000000 1)
  endif()
  figure(docs/tris-explain.md "n(n − 1)/2 ({json_descending} GB for 10^4)")

  # The pictures and pages at 64 values, their limit: the pictures exactly,
  # the pages, whose player grows with each change of it, to 10 kB.
  foreach(sort merge insertion)
    bytes_of(svg "${values} 64 | ${EXPLAIN} -s ${sort} -f svg")
    grouped(figure_svg_${sort} ${svg})
    bytes_of(html "${values} 64 | ${EXPLAIN} -s ${sort} -f html")
    rounded(figure_html_${sort} ${html} 10000 0)
    math(EXPR figure_html_${sort} "${figure_html_${sort}} * 10")
  endforeach()
  figure(docs/tris-explain.md
         "At 64 values, their limit, `svg` wrote {svg_merge} bytes (merge) and {svg_insertion} (insertion), `html` about {html_merge} kB and {html_insertion} kB.")

  # The lines of the demonstration.
  execute_process(COMMAND ${DEMO} OUTPUT_VARIABLE transcript RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "figures: tris-demo failed (${status})")
  endif()
  string(REGEX MATCHALL "\n" lines "${transcript}")
  list(LENGTH lines figure_demo_lines)
  figure(README.md "and exits 0: exactly {demo_lines} lines.")
  figure(README.md "# the demonstration's {demo_lines} lines")
  figure(docs/library.md "A normal run is unchanged: {demo_lines} lines,")
  figure(docs/tris-demo.1 "The whole run writes exactly {demo_lines} lines on standard output.")

  # The steps of a page of 64 values of the merge sort, every one and the
  # calls' (each range and merge started or done), from its JSON steps
  # less their start and end lines.
  execute_process(COMMAND sh -c "${values} 64 | ${EXPLAIN} -f json" OUTPUT_VARIABLE steps
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "figures: the JSON steps of 64 values failed (${status})")
  endif()
  string(REGEX MATCHALL "\n" lines "${steps}")
  list(LENGTH lines figure_steps_64)
  math(EXPR figure_steps_64 "${figure_steps_64} - 2")
  string(REGEX MATCHALL "\"event\": *\"(rangeStarted|rangeSorted|mergeStarted|mergeDone)\"" calls
         "${steps}")
  list(LENGTH calls figure_call_steps_64)
  grouped(figure_steps_64 ${figure_steps_64})
  figure(docs/tris-explain.md "With 64 values, the merge sort's {steps_64} steps are {call_steps_64} call steps.")
  figure(docs/performance.md "a step's own work (the player's script, style and layout), over the {steps_64} steps")

  # The tests of this build, the default one.
  tests_in(tests ${BUILD_DIR})
  list(LENGTH tests figure_tests)
  math(EXPR figure_tests_but_6 "${figure_tests} - 6")
  figure(README.md "(`{tests} tests: {tests_but_6} passed, 6 skipped")
  figure(docs/building.md "{tests} tests: {tests_but_6} passed, 6 skipped")
  figure(docs/building.md "`ctest --preset default -N` counts {tests}")

  # The tests the other builds leave to this one, each named in
  # docs/building.md and in their configure step's line, where a family may
  # be named as one (check.learner.*).
  string(REPLACE "," ";" once "${ONCE_TESTS}")
  list(APPEND once ExplainScale.AMillionValuesInBoundedMemory)
  # ONCE as NAMED groups them: each family NAMED names (a name ending in .*)
  # in place of its tests.
  function(as_named var named)
    set(tests ${once})
    foreach(name IN LISTS named)
      if(name MATCHES "^(.*)\\.\\*$")
        string(REPLACE "." "\\." prefix "${CMAKE_MATCH_1}.")
        set(family ${tests})
        list(FILTER family INCLUDE REGEX "^${prefix}")
        if(family)
          list(FILTER tests EXCLUDE REGEX "^${prefix}")
          list(APPEND tests "${name}")
        endif()
      endif()
    endforeach()
    list(SORT tests)
    set(${var} ${tests} PARENT_SCOPE)
  endfunction()
  if(NOT page_docs_building_md MATCHES "they do not run ([^\n]+\n)+[^\n]*configure step says\nso\\.")
    string(APPEND failures "docs/building.md: the tests left to the default build not found\n")
  else()
    string(REGEX MATCHALL "`[A-Za-z]+\\.[A-Za-z.*_]+`" named "${CMAKE_MATCH_0}")
    string(REPLACE "`" "" named "${named}")
    list(FILTER named EXCLUDE REGEX "\\.txt$")
    list(SORT named)
    as_named(built "${named}")
    if(NOT named STREQUAL built)
      string(APPEND failures "docs/building.md names as left to the default build '${named}', the build '${built}'\n")
    endif()
  endif()
  file(READ ${SOURCE_DIR}/tests/CMakeLists.txt text)
  if(NOT text MATCHES "Left to the default build \\(TRIS_ONCE_TESTS is off\\): ([^)]+)\\)")
    string(APPEND failures "tests/CMakeLists.txt: the line of the tests left to the default build not found\n")
  else()
    string(REGEX REPLACE "\"[ \n]*\"" "" said "${CMAKE_MATCH_1}")
    string(REGEX REPLACE "\"$" "" said "${said}")
    string(REGEX REPLACE ",? and |, " ";" said "${said}")
    list(SORT said)
    as_named(built "${said}")
    if(NOT said STREQUAL built)
      string(APPEND failures "tests/CMakeLists.txt says left to the default build '${said}', the build '${built}'\n")
    endif()
  endif()
elseif(KIND STREQUAL "web")
  # The page, the WebAssembly included, to 10 kB: it grows with each change
  # of the player.
  file(SIZE ${WEB_PAGE} size)
  rounded(figure_page ${size} 10000 0)
  math(EXPR figure_page "${figure_page} * 10")
  figure(docs/web-page.md "`build-web/web/tris-sorts.html` (about {page} kB, the WebAssembly included")
  figure(docs/performance.md "| web page: its size, WebAssembly included | about {page} kB |")
  # The web build's tests, and those of them in the browser.
  tests_in(tests ${BUILD_DIR})
  list(LENGTH tests figure_web_tests)
  list(FILTER tests INCLUDE REGEX "^browser\\.")
  list(LENGTH tests figure_web_browser)
  figure(docs/building.md "`ctest --preset web -N`, {web_tests}, of which {web_browser}")
  figure(docs/building.md "its own native `tris-explain`, its {web_browser} browser tests")
else()
  message(FATAL_ERROR "figures: KIND is default or web")
endif()

# The version, wherever a page names a file of this release, and the
# changelog's last entry, which is this release's (written by hand).
set(figure_version ${VERSION})
figure(docs/library.md "build-deb/libtris2_{version}_amd64.deb")
figure(docs/library.md "(SONAME), tris {version}")
file(STRINGS ${SOURCE_DIR}/packaging/changelog entry LIMIT_COUNT 1)
if(NOT entry MATCHES "^tris \\(([^)]*)\\) " OR NOT CMAKE_MATCH_1 STREQUAL VERSION)
  string(APPEND failures "packaging/changelog: its last entry is '${entry}', not that of ${VERSION}\n")
endif()

if(MODE STREQUAL "write")
  foreach(page IN LISTS pages)
    string(MAKE_C_IDENTIFIER "${page}" id)
    file(READ ${SOURCE_DIR}/${page} before)
    if(NOT before STREQUAL page_${id})
      file(WRITE ${SOURCE_DIR}/${page} "${page_${id}}")
      message(STATUS "figures: ${page} written")
    endif()
  endforeach()
endif()
if(failures)
  message(FATAL_ERROR "${failures}The figures are made by the build: cmake --build <build folder> --target docs-figures")
endif()
