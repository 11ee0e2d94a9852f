# The browser build (emscripten), included from the top CMakeLists when the
# toolchain is emscripten's (`cmake --preset web`, or scripts/build-web).
#
# Libraries: the dependency prefix WORDNEST_WEB_DEPS (include/ and lib/*.a,
# built from Debian's sources by scripts/build-web) through the imported
# targets of cmake/WebDeps.cmake. Every library is linked as a file; none of
# emscripten's ports is used (they download their sources).
#
# The modules name their libraries by their desktop target names; here those
# names stand for the web builds of the same libraries, so no module's list
# changes between the two builds.

set(WORDNEST_TESTS OFF CACHE BOOL "Build the tests" FORCE)
set(WORDNEST_BENCH OFF CACHE BOOL "Build the benchmarks" FORCE)
set(WORDNEST_FUZZ OFF CACHE BOOL "Build the libFuzzer targets (needs clang)" FORCE)
if(WORDNEST_SANITIZE)
  message(FATAL_ERROR "The browser build has no sanitisers; configure it with WORDNEST_SANITIZE=OFF")
endif()

set(WORDNEST_WEB_DEPS "" CACHE PATH "Prefix of the browser build's libraries (include/, lib/*.a)")
if(NOT WORDNEST_WEB_DEPS OR NOT EXISTS "${WORDNEST_WEB_DEPS}/lib")
  message(FATAL_ERROR "WORDNEST_WEB_DEPS must name the prefix of the web libraries (include/, lib/*.a); "
                      "scripts/build-web builds it and passes it on (now: '${WORDNEST_WEB_DEPS}')")
endif()
include(${CMAKE_SOURCE_DIR}/cmake/WebDeps.cmake)

function(wordnest_web_alias name)
  if(NOT TARGET ${name})
    add_library(${name} INTERFACE IMPORTED)
    set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${ARGN}")
  endif()
endfunction()
wordnest_web_alias(SDL2::SDL2 webdeps::SDL2)
wordnest_web_alias(PkgConfig::SDL2_TTF webdeps::SDL2_ttf)
wordnest_web_alias(PkgConfig::SDL2_IMAGE webdeps::SDL2_image)
wordnest_web_alias(PkgConfig::SDL2_MIXER webdeps::SDL2_mixer)
# The audio decoder reads OGG itself.
if(TARGET webdeps::vorbisfile)
  wordnest_web_alias(PkgConfig::VORBIS webdeps::vorbisfile)
else()
  wordnest_web_alias(PkgConfig::VORBIS webdeps::SDL2_mixer) # which brings vorbisfile along
endif()
wordnest_web_alias(SQLite::SQLite3 webdeps::sqlite3)
wordnest_web_alias(pugixml::pugixml webdeps::pugixml)
# No threads in the browser build: nothing starts one (see engine/platform/TaskThread.h).
wordnest_web_alias(Threads::Threads)
# The HTTP client runs on the browser's fetch, not libcurl.
set(WORDNEST_HTTP_LIBS "")

if(TARGET webdeps::nlohmann_json)
  wordnest_web_alias(nlohmann_json::nlohmann_json webdeps::nlohmann_json)
endif()
# nlohmann-json is header-only; Debian's copy is used unless the prefix has one.
# Only its own folder is put on the include path (never all of /usr/include,
# whose C library headers are not emscripten's).
if(NOT TARGET nlohmann_json::nlohmann_json)
  if(EXISTS "${WORDNEST_WEB_DEPS}/include/nlohmann/json.hpp")
    set(json_include "${WORDNEST_WEB_DEPS}/include")
  elseif(EXISTS /usr/include/nlohmann/json.hpp)
    set(json_include ${CMAKE_BINARY_DIR}/web-include)
    file(COPY /usr/include/nlohmann DESTINATION ${json_include})
  else()
    message(FATAL_ERROR "nlohmann/json.hpp is missing: run scripts/setup (nlohmann-json3-dev)")
  endif()
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${json_include})
endif()

# emcc's JavaScript optimiser needs acorn, which Debian keeps in /usr/share/nodejs;
# a node from elsewhere would not look there by itself.
if(EXISTS /usr/share/nodejs/acorn)
  set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
endif()

# -O2 for a release: -O3 makes the module larger for no speed the game needs.
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")

# Exceptions stay on as on the desktop (libraries and the routines rely on them).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# emscripten's libc++ keeps coroutines under <experimental/coroutine>, and its
# clang warns that it will stop reading them there (engine/routine/CoroutineCompat.h).
add_compile_options(-Wno-deprecated-experimental-coroutine)

include(${CMAKE_SOURCE_DIR}/cmake/LateContent.cmake)

# The executable `target` becomes the page: TARGET.html (from web/shell.html),
# TARGET.js, TARGET.wasm, TARGET.data (the content, found at /content) and the
# folder late/ (the late content).
function(wordnest_web_executable target)
  wordnest_late_content(late_files)
  string(REPLACE ";" "\n" late_list "${late_files}")
  file(CONFIGURE OUTPUT ${WORDNEST_CONTENT_DIR}/late.txt CONTENT "${late_list}\n")
  set(late_dir $<TARGET_FILE_DIR:${target}>/late)
  set(late_excludes "")
  set(late_copies COMMAND ${CMAKE_COMMAND} -E rm -rf ${late_dir})
  foreach(rel ${late_files})
    # file_packager matches whole paths with fnmatch; "?" stands for a space.
    string(REPLACE " " "?" pattern "${WORDNEST_CONTENT_DIR}/${rel}")
    list(APPEND late_excludes "SHELL:--exclude-file ${pattern}")
    get_filename_component(sub ${rel} DIRECTORY)
    list(APPEND late_copies COMMAND ${CMAKE_COMMAND} -E make_directory ${late_dir}/${sub}
         COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/content/${rel} ${late_dir}/${rel})
  endforeach()
  add_custom_target(${target}_late_content ALL ${late_copies}
                    COMMENT "Copying the late content beside the page" VERBATIM)
  add_dependencies(${target} ${target}_late_content)
  target_link_options(${target} PRIVATE ${late_excludes})
  set_target_properties(${target} PROPERTIES SUFFIX ".html")
  set(shell ${CMAKE_SOURCE_DIR}/web/shell.html)
  file(WRITE ${CMAKE_BINARY_DIR}/web-library-funcs.txt "$autoResumeAudioContext\n$dynCall\n")
  target_link_options(${target} PRIVATE
    "--shell-file=${shell}"
    # The content folder laid out by content/CMakeLists.txt, where
    # Platform::contentCandidates looks in the browser: /content.
    "SHELL:--preload-file ${WORDNEST_CONTENT_DIR}@/content"
    # CMake keeps its own bookkeeping in that folder (it is a build directory too).
    "SHELL:--exclude-file */CMakeFiles"
    "SHELL:--exclude-file */cmake_install.cmake"
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=67108864
    # SDL's audio resumes the browser's audio context on the first tap or key.
    # (read from a file: a "$" on the command line is the shell's)
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/web-library-funcs.txt"
    # No JavaScript SDL: the SDL2 built from Debian's sources is the only one.
    -sUSE_SDL=0
    -sMINIFY_HTML=0
    # The data folder's IndexedDB file system (mounted by the store's web side).
    -lidbfs.js
    # The drawing buffer's pixel ratio, capped at 2x (web/pixel_ratio.js).
    "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/pixel_ratio.js"
    "-sEXPORTED_RUNTIME_METHODS=[callMain,FS,IDBFS,UTF8ToString,stringToUTF8,lengthBytesUTF8]"
    -sEXIT_RUNTIME=0)
  # Page-side code that runs before main (the data folder's IndexedDB mount).
  set(pre_js "")
  foreach(js ${CMAKE_SOURCE_DIR}/web/idbfs.js)
    if(EXISTS ${js})
      target_link_options(${target} PRIVATE "SHELL:--pre-js ${js}")
      list(APPEND pre_js ${js})
    endif()
  endforeach()
  # The page and the content are read at link time: changes re-link.
  file(GLOB_RECURSE content_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${shell} ${pre_js} ${CMAKE_SOURCE_DIR}/web/pixel_ratio.js
                                                            ${content_files})
endfunction()

# The browser halves of the engine's background seams, checked under node as
# part of every web build (tests/web/seams_check.cpp): a build whose timers do
# not run the work as the desktop threads would fails here, not in a player's tab.
function(wordnest_web_checks)
  # Without its fetch, node loads the module from the file system (emcc 3.1.6's
  # loader would otherwise fetch a file path); emcmake's own emulator flags
  # are not understood by every node.
  find_program(WORDNEST_NODE node REQUIRED)
  set(node ${WORDNEST_NODE} --no-experimental-fetch)
  add_executable(web_seams_check ${CMAKE_SOURCE_DIR}/tests/web/seams_check.cpp)
  target_link_libraries(web_seams_check PRIVATE engine_platform)
  target_link_options(web_seams_check PRIVATE -sEXIT_RUNTIME=1)
  set_target_properties(web_seams_check PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/checks)
  add_custom_command(TARGET web_seams_check POST_BUILD
    COMMAND ${node} $<TARGET_FILE:web_seams_check>
    COMMENT "Checking the browser halves of the background seams under node"
    VERBATIM)
endfunction()
