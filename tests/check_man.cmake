# Checks each manual page of PAGES (comma-separated): groff -man -ww -z gives
# no warning, and the page is that of VERSION.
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
endforeach()
