# tris_write_if_changed(path text): writes text to path unless path already
# holds it, so that what depends on a generated file rebuilds only when it
# changes.
function(tris_write_if_changed path text)
  set(old "")
  if(EXISTS "${path}")
    file(READ "${path}" old)
  endif()
  if(NOT old STREQUAL text)
    file(WRITE "${path}" "${text}")
  endif()
endfunction()
