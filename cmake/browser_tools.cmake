# What the browser tests lack on this machine, said at configure time:
# tris_browser_lacks(VAR) sets VAR to what is missing (node, chromium, or
# playwright-core from npm ci in the source folder), or to "" if nothing is.
function(tris_browser_lacks var)
  find_program(TRIS_NODE node)
  find_program(TRIS_CHROMIUM NAMES chromium chromium-browser google-chrome)
  if(NOT TRIS_NODE)
    set(${var} "node" PARENT_SCOPE)
  elseif(NOT TRIS_CHROMIUM AND NOT DEFINED ENV{TRIS_CHROMIUM})
    set(${var} "chromium" PARENT_SCOPE)
  elseif(NOT EXISTS ${PROJECT_SOURCE_DIR}/node_modules/playwright-core)
    set(${var} "playwright-core: run npm ci in the source folder" PARENT_SCOPE)
  else()
    set(${var} "" PARENT_SCOPE)
  endif()
endfunction()
