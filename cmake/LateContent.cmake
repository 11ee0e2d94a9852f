# Content the first screens can do without: the browser build leaves it out
# of the page's package, copies it into late/ beside the page and fetches it
# after the first frame (engine/res/LateFetch.h), smallest first so the effects
# come in at once. The package carries their list as content/late.txt
# (engine/res/Resources.h). The desktop tests start the game with these files
# held back the same way (tests/scripts/late-content.sh).
set(WORDNEST_LATE_CONTENT "sounds/*.ogg" "words/definitions.tsv" "levels/WordSearch 2.xml")

function(wordnest_late_content out_files)
  set(keyed "")
  foreach(pattern ${WORDNEST_LATE_CONTENT})
    file(GLOB found RELATIVE ${CMAKE_SOURCE_DIR}/content CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/${pattern})
    foreach(rel ${found})
      file(SIZE ${CMAKE_SOURCE_DIR}/content/${rel} size)
      string(LENGTH "${size}" digits)
      math(EXPR pad "12 - ${digits}")
      string(REPEAT "0" ${pad} zeros)
      list(APPEND keyed "${zeros}${size}|${rel}")
    endforeach()
  endforeach()
  list(SORT keyed)
  set(files "")
  foreach(k ${keyed})
    string(REGEX REPLACE "^[0-9]+\\|" "" rel "${k}")
    list(APPEND files "${rel}")
  endforeach()
  set(${out_files} ${files} PARENT_SCOPE)
endfunction()
