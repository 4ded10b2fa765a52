# Puts the page together: the template with the player's markup, style and
# scripts, the page's own style and script, and the library compiled to
# JavaScript with its WebAssembly inside, all inline. The page's
# Content-Security-Policy allows exactly these scripts and styles, by hash,
# and the compiling of that WebAssembly.
#   cmake -DTEMPLATE=page.html -DPLAYER_DIR=... -DWEB_DIR=... -DMODULE=tris-web.js
#         -DLISTING=listing.js -DOUTPUT=tris-sorts.html -P assemble.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/inline.cmake)

set(parts PLAYER_CSS=${PLAYER_DIR}/player.css PAGE_CSS=${WEB_DIR}/page.css
          PLAYER_HTML=${PLAYER_DIR}/player.html LISTING_JS=${LISTING} TEXT_JS=${PLAYER_DIR}/text.js
          REPLAY_JS=${PLAYER_DIR}/replay.js
          PLAYER_JS=${PLAYER_DIR}/player.js MODULE_JS=${MODULE} MODEL_JS=${WEB_DIR}/model.js PAGE_JS=${WEB_DIR}/page.js)
file(READ "${TEMPLATE}" page)
set(scripts "")
set(styles "")
foreach(part ${parts})
  string(REGEX MATCH "^([A-Z_]+)=(.*)$" matched "${part}")
  set(name "${CMAKE_MATCH_1}")
  set(path "${CMAKE_MATCH_2}")
  tris_inline("${path}" text hash)
  if(name MATCHES "_JS$")
    string(APPEND scripts " ${hash}")
  elseif(name MATCHES "_CSS$")
    string(APPEND styles " ${hash}")
  endif()
  string(REPLACE "@${name}@" "${text}" page "${page}")
endforeach()
set(csp "default-src 'none'; script-src${scripts} 'wasm-unsafe-eval'; style-src${styles}; base-uri 'none'; form-action 'none'")
string(REPLACE "@CSP@" "${csp}" page "${page}")
file(WRITE "${OUTPUT}" "${page}")
