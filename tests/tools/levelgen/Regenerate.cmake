# Regenerates both catalogues and the definitions with the committed seed into
# WORK_DIR and compares them byte for byte with the committed files.
file(STRINGS ${SOURCE_DIR}/content/levels/SEED seed LIMIT_COUNT 1)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
execute_process(COMMAND ${LEVELGEN} --seed ${seed} --out ${WORK_DIR}
                        --definitions ${WORK_DIR}/definitions.tsv
                        --blocklist ${SOURCE_DIR}/content/words/blocklist.txt
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "levelgen failed (${result})")
endif()
set(pairs
  "${WORK_DIR}/WordSearch.xml|${SOURCE_DIR}/content/levels/WordSearch.xml"
  "${WORK_DIR}/WordSearch 2.xml|${SOURCE_DIR}/content/levels/WordSearch 2.xml"
  "${WORK_DIR}/definitions.tsv|${SOURCE_DIR}/content/words/definitions.tsv")
foreach(pair ${pairs})
  string(REPLACE "|" ";" files "${pair}")
  list(GET files 0 fresh)
  list(GET files 1 committed)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${fresh}" "${committed}" RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    message(FATAL_ERROR "${committed} differs from what seed ${seed} generates (${fresh}); "
                        "run the levelgen_regenerate target and commit the result")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK_DIR})
