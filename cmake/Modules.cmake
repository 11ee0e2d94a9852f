# A source named NAME.web.cpp is built only for the browser (emscripten), one
# named NAME.desktop.cpp only for everything else: a platform's half of a class
# lives beside the other half, and no list of files has to be kept.
function(wordnest_platform_sources var)
  set(kept "")
  foreach(src ${${var}})
    if(EMSCRIPTEN AND src MATCHES "\\.desktop\\.cpp$")
      continue()
    elseif(NOT EMSCRIPTEN AND src MATCHES "\\.web\\.cpp$")
      continue()
    endif()
    list(APPEND kept ${src})
  endforeach()
  set(${var} ${kept} PARENT_SCOPE)
endfunction()

# Each folder engine/NAME and game/NAME is one static library whose sources
# are every .cpp in that folder (and below). Dependencies are declared where
# the module is added, so a module and its tests build on their own.
function(wordnest_module target dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  # Remembered for the module-boundary check (cmake/CheckModules.cmake).
  set(module_deps "")
  foreach(dep ${ARG_DEPS})
    if(dep STREQUAL "wordnest_engine")
      list(APPEND module_deps engine_app) # the whole engine, through its top module
    elseif(dep MATCHES "^(engine|game)_")
      list(APPEND module_deps ${dep})
    endif()
  endforeach()
  string(REPLACE ";" "," module_deps "${module_deps}")
  set_property(GLOBAL APPEND PROPERTY WORDNEST_MODULES "${target}=${module_deps}")
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  wordnest_platform_sources(srcs)
  if(srcs)
    add_library(${target} STATIC ${srcs})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
    target_compile_definitions(${target} PUBLIC WORDNEST_VERSION="${PROJECT_VERSION}")
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
    target_compile_definitions(${target} INTERFACE WORDNEST_VERSION="${PROJECT_VERSION}")
  endif()
endfunction()

# One GoogleTest binary per test folder: tests/engine/prefs -> test_engine_prefs.
function(wordnest_test_folder dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/tests ${dir})
  string(REPLACE "/" "_" name "test_${rel}")
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE WORDNEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                             WORDNEST_BINARY_DIR="${CMAKE_BINARY_DIR}")
  set(env "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;WORDNEST_HEADLESS=1;WORDNEST_CONTENT=${WORDNEST_CONTENT_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "${env}")
  wordnest_whole_test(${name} ENVIRONMENT "${env}")
endfunction()

# ctest gives every case of a GoogleTest binary a process of its own, which hides
# a case that only passes when nothing ran before it; so the binary also runs
# whole, once, as whole_<binary>. Those runs are the longest, so they are
# scheduled first and overlap the rest.
function(wordnest_whole_test target)
  cmake_parse_arguments(ARG "" "ENVIRONMENT" "" ${ARGN})
  add_test(NAME whole_${target} COMMAND $<TARGET_FILE:${target}>)
  # A whole binary runs far longer than any one case: it gets its own limit.
  set_tests_properties(whole_${target} PROPERTIES COST 10000 TIMEOUT 1800)
  if(ARG_ENVIRONMENT)
    set_tests_properties(whole_${target} PROPERTIES ENVIRONMENT "${ARG_ENVIRONMENT}")
  endif()
endfunction()

# Writes every module and the modules it declares it uses, one per line
# ("game_play=game_core,game_shell"), for the boundary check.
function(wordnest_write_module_deps file)
  get_property(mods GLOBAL PROPERTY WORDNEST_MODULES)
  set(lines "")
  foreach(m ${mods})
    string(APPEND lines "${m}\n")
  endforeach()
  file(WRITE ${file} "${lines}")
endfunction()
