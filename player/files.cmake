# The step-through player's files, in the order a page holds them: its
# style, its markup, and its scripts, each of which may use those before it,
# each in the folder of its job: shared/ (what every part uses: draws, texts,
# the link, elements made), stepper/ (the player: the replay and what each
# step shows, drawn), lesson/ (the lesson, and the regions Lesson and
# Exercises), exercises/ (the exercises, the mistakes and their views, the
# trace check, the review) and class/ (answer codes, a class's results, a
# set made for a class). Each folder's texts are in its text.js, English and
# French side by side, before the scripts that show them: shared/text.js,
# which holds the web page's, puts them all together.
# Both pages are put together from these lists, by cmake/page.cmake; a new
# script of the player's goes in TRIS_PLAYER_MODULES and nowhere else.
set(TRIS_PLAYER_DIR ${CMAKE_CURRENT_LIST_DIR})
set(TRIS_PLAYER_STYLE ${TRIS_PLAYER_DIR}/player.css)
set(TRIS_PLAYER_MARKUP ${TRIS_PLAYER_DIR}/player.html)
# After limits.js and listing.js, which the build makes from the limit in
# explain/limits.hpp and from listing.cpp.
set(TRIS_PLAYER_MODULES shared/numbers.js stepper/text.js exercises/text.js class/text.js lesson/text.js
                        shared/text.js shared/link.js stepper/marks.js stepper/steps.js stepper/replay.js
                        stepper/view.js stepper/session.js exercises/mistakes.js exercises/kinds.js exercises/exercises.js
                        class/answercode.js class/classresults.js lesson/lesson.js exercises/tracecheck.js
                        stepper/layout.js stepper/controls.js stepper/prediction.js stepper/rows.js
                        stepper/room.js shared/dom.js exercises/review.js class/classset.js
                        exercises/reviewing.js class/setmaker.js exercises/mistakeview.js lesson/lessonview.js
                        lesson/learn.js exercises/check.js class/results.js stepper/player.js)

# Adds the rules that make limits.js and listing.js (which holds the
# mistakes too, from the build's mistakes/mistakes.json: a target that
# holds listing.js depends on tris-mistakes-data) in the current binary
# folder, and
# sets TRIS_PLAYER_SCRIPTS to every script of the player's in order, those
# two first, and TRIS_PLAYER_PARTS to the PARTS that
# cmake/page.cmake takes for them.
function(tris_player_files)
  set(limits ${CMAKE_CURRENT_BINARY_DIR}/limits.js)
  add_custom_command(OUTPUT ${limits}
    COMMAND ${CMAKE_COMMAND} -DLIMITS=${PROJECT_SOURCE_DIR}/explain/limits.hpp -DOUTPUT=${limits}
            -P ${TRIS_PLAYER_DIR}/limits.cmake
    DEPENDS ${PROJECT_SOURCE_DIR}/explain/limits.hpp ${TRIS_PLAYER_DIR}/limits.cmake
            ${PROJECT_SOURCE_DIR}/cmake/write_if_changed.cmake
    COMMENT "Writing the pages' limit" VERBATIM)
  set(listing ${CMAKE_CURRENT_BINARY_DIR}/listing.js)
  add_custom_command(OUTPUT ${listing}
    COMMAND ${CMAKE_COMMAND} -DLISTING=${TRIS_PLAYER_DIR}/listing.cpp
            -DMISTAKES=${PROJECT_BINARY_DIR}/mistakes/mistakes.json -DOUTPUT=${listing}
            -P ${TRIS_PLAYER_DIR}/listing.cmake
    DEPENDS ${TRIS_PLAYER_DIR}/listing.cpp ${TRIS_PLAYER_DIR}/listing.cmake
            ${PROJECT_BINARY_DIR}/mistakes/mistakes.json
            ${PROJECT_SOURCE_DIR}/cmake/write_if_changed.cmake
    COMMENT "Making the player's listing" VERBATIM)
  set(scripts ${limits} ${listing})
  foreach(module ${TRIS_PLAYER_MODULES})
    list(APPEND scripts ${TRIS_PLAYER_DIR}/${module})
  endforeach()
  set(parts PLAYER_STYLE=${TRIS_PLAYER_STYLE} PLAYER_MARKUP=${TRIS_PLAYER_MARKUP})
  foreach(script ${scripts})
    list(APPEND parts PLAYER_SCRIPTS=${script})
  endforeach()
  set(TRIS_PLAYER_SCRIPTS ${scripts} PARENT_SCOPE)
  set(TRIS_PLAYER_PARTS ${parts} PARENT_SCOPE)
endfunction()
