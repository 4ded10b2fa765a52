# Checks each manual page of PAGES (comma-separated): groff -man -ww -z gives
# no warning, the page is that of VERSION, and, rendered at each of WIDTHS
# columns, no line break cuts a name: a name of the code, an option, a
# signal or a file, the mistakes' (from the mistakes.json that
# TRIS_MISTAKES names), or a hyphenated word that looks like one (a capital
# after a small letter, a digit, '_', '/', '=' or '.').
cmake_minimum_required(VERSION 3.25)
set(widths 60 62 64 65 66 68 70 72 74 76 78 80 84 88 92 96 100)
set(names
    triFusion sousTriFusion fusion copySousTable CopySousTable triInsertion affichertab
    TrisObserver triFusionObserved triInsertionObserved
    rangeStarted rangeSorted mergeStarted elementMerged mergeDone traceLine traceLines
    keyInserted keyTaken keyCompared keyMoved keyStored mergedInPlace
    comparisons allocations insertion merge
    SIGHUP SIGINT SIGQUIT SIGTERM SIGPIPE SIGALRM SIGUSR1 SIGUSR2 SIGXFSZ
    --sort --format --output --mistake --help --version --form=json --format=trace --format=xml
    -s=merge tris-explain tris-demo tris-check --seconds results.json LONG_MIN LONG_MAX
    Content-Security-Policy UTF-8
    /dev/stdout /dev/null /proc/self/fd/1 steps.html steps.svg out.json)
file(READ "$ENV{TRIS_MISTAKES}" mistakes)
string(JSON count LENGTH "${mistakes}" mistakes)
math(EXPR last "${count} - 1")
foreach(k RANGE ${last})
  string(JSON name GET "${mistakes}" mistakes ${k} name)
  list(APPEND names ${name})
endforeach()

string(REPLACE "," ";" pages "${PAGES}")
foreach(page ${pages})
  execute_process(COMMAND ${GROFF} -man -ww -z ${page} RESULT_VARIABLE status
                  OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0 OR NOT err STREQUAL "")
    message(FATAL_ERROR "${page}: groff says (${status}):\n${err}")
  endif()
  file(READ ${page} text)
  if(NOT text MATCHES "\"tris ${VERSION}\"")
    message(FATAL_ERROR "${page}: not the page of tris ${VERSION}")
  endif()

  foreach(width ${widths})
    execute_process(COMMAND ${GROFF} -man -Tutf8 -P-cbou -rLL=${width}n -rLT=${width}n ${page}
                    RESULT_VARIABLE status OUTPUT_VARIABLE shown ERROR_VARIABLE err)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "${page}: groff failed at ${width} columns (${status}):\n${err}")
    endif()
    # One list item a line: neither ';' nor an unpaired '[' may stay in it.
    string(REGEX REPLACE "[][;]" " " shown "${shown}")
    string(REPLACE "\n" ";" lines "${shown}")
    list(LENGTH lines count)
    math(EXPR last "${count} - 1")
    foreach(at RANGE ${last})
      list(GET lines ${at} line)
      # A word cut by hyphenation (U+2010) or after a hyphen of its own.
      if(NOT line MATCHES "([^ ]*)(‐|-)$")
        continue()
      endif()
      set(before "${CMAKE_MATCH_1}")
      set(mark "${CMAKE_MATCH_2}")
      set(after "")
      math(EXPR next "${at} + 1")
      while(next LESS count)
        list(GET lines ${next} following)
        if(following MATCHES "^ *([^ ]+)")
          set(after "${CMAKE_MATCH_1}")
          break()
        endif()
        math(EXPR next "${next} + 1")
      endwhile()
      string(LENGTH "${before}" cut)
      if(mark STREQUAL "-")
        set(word "${before}-${after}")
      else()
        set(word "${before}${after}")
      endif()
      set(broken "")
      foreach(name ${names})
        string(FIND "${word}" "${name}" from)
        string(LENGTH "${name}" length)
        math(EXPR to "${from} + ${length}")
        if(from GREATER_EQUAL 0 AND from LESS cut AND to GREATER cut)
          set(broken "${name}")
        endif()
      endforeach()
      string(REGEX REPLACE "^[(\"']+|[).,:;\"']+$" "" core "${word}")
      if(NOT broken AND mark STREQUAL "‐" AND core MATCHES "[a-z][A-Z]|[0-9_/=.]")
        set(broken "${core}")
      endif()
      if(broken)
        math(EXPR number "${at} + 1")
        string(APPEND failures
               "${page} at ${width} columns, line ${number}: '${broken}' cut: '${line}'\n")
      endif()
    endforeach()
  endforeach()
endforeach()
if(failures)
  message(FATAL_ERROR "names cut at a line's end:\n${failures}")
endif()
