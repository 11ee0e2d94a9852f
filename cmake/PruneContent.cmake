# cmake -DSOURCE=DIR -DDEST=DIR -P PruneContent.cmake
# Removes from the build's content folder (DEST) every file that is no longer in
# the source content folder (SOURCE), so a file deleted or renamed in content/
# is not shipped from an old build tree (in the browser's package, an install,
# the game's own reads). What the build lays out itself is kept: the fonts,
# CMake's files of that folder, and the browser build's list of late files.
if(NOT IS_DIRECTORY "${SOURCE}" OR NOT IS_DIRECTORY "${DEST}")
  return()
endif()
file(GLOB_RECURSE laid RELATIVE "${DEST}" "${DEST}/*")
foreach(f ${laid})
  if(f MATCHES "^(fonts|CMakeFiles)/" OR f MATCHES "^(cmake_install\\.cmake|CTestTestfile\\.cmake|late\\.txt)$")
    continue()
  endif()
  if(NOT EXISTS "${SOURCE}/${f}")
    file(REMOVE "${DEST}/${f}")
    message(STATUS "content: ${f} is no longer in content/; removed from ${DEST}")
  endif()
endforeach()
