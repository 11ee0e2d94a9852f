# Installing and packaging: `cmake --install build/release --prefix DIR` lays out
# DIR/bin/wordnest, DIR/share/wordnest (the content, found as ../share/wordnest
# from the binary), a .desktop entry and the icon icongen draws; `cpack -G DEB`
# in the build folder makes a .deb of the same with its library dependencies.
include(GNUInstallDirs)

set(WORDNEST_ICON ${CMAKE_BINARY_DIR}/packaging/wordnest.png)
add_custom_command(OUTPUT ${WORDNEST_ICON}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
  COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen
          $<TARGET_FILE:icongen> --content ${WORDNEST_CONTENT_DIR} --size 256 --out ${WORDNEST_ICON}
  DEPENDS icongen wordnest_content
  COMMENT "Drawing the desktop icon"
  VERBATIM)
add_custom_target(wordnest_icon ALL DEPENDS ${WORDNEST_ICON})

install(TARGETS wordnest RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${WORDNEST_CONTENT_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/wordnest
        PATTERN CMakeFiles EXCLUDE
        PATTERN cmake_install.cmake EXCLUDE
        PATTERN CTestTestfile.cmake EXCLUDE
        PATTERN Makefile EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/wordnest.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${WORDNEST_ICON} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME wordnest)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Wordnest developers <wordnest@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Word-connect puzzle joined with a home-renovation story")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The shared libraries' packages, found by dpkg-shlibdeps; the fonts ship inside.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libcurl is opened at run time (engine/net/CurlLibrary.desktop.cpp), so
# dpkg-shlibdeps cannot see it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcurl4 (>= 7.68)")
include(CPack)
