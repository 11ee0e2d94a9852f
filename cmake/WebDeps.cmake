# Imported targets for the browser build's libraries, built by scripts/web-deps into a prefix
# (include/ and lib/*.a) that the cache variable WORDNEST_WEB_DEPS names.
#
# Every library is linked by the full path of its .a: Emscripten turns -lSDL2 and friends into
# its downloadable ports, which this build never uses.
#
#   webdeps::SDL2  webdeps::SDL2_ttf  webdeps::SDL2_image  webdeps::SDL2_mixer
#   webdeps::pugixml  webdeps::sqlite3  webdeps::nlohmann_json
#   webdeps::freetype  webdeps::png  webdeps::jpeg  webdeps::z
#   webdeps::ogg  webdeps::vorbis  webdeps::vorbisfile
#
# The SDL targets carry both include/ and include/SDL2, as the code includes <SDL.h> as well as
# <SDL2/SDL.h>; the libraries they need (freetype, png, ...) come along as link dependencies.

include_guard(GLOBAL)

set(WORDNEST_WEB_DEPS "" CACHE PATH "Prefix of the browser build's libraries (scripts/web-deps)")
if(NOT WORDNEST_WEB_DEPS)
  message(FATAL_ERROR
    "WORDNEST_WEB_DEPS is not set: build the libraries with scripts/web-deps (scripts/build-web "
    "does it) and pass the prefix it prints, e.g. -DWORDNEST_WEB_DEPS=$(scripts/web-deps)")
endif()
get_filename_component(_webdeps_prefix "${WORDNEST_WEB_DEPS}" ABSOLUTE)
if(NOT IS_DIRECTORY "${_webdeps_prefix}")
  message(FATAL_ERROR "WORDNEST_WEB_DEPS=${WORDNEST_WEB_DEPS} is not a folder (run scripts/web-deps)")
endif()

# The prefix is used only when it holds every file the game needs; naming the first missing one
# says which library's build to look at.
set(_webdeps_required
  include/SDL2/SDL.h include/SDL2/SDL_ttf.h include/SDL2/SDL_image.h include/SDL2/SDL_mixer.h
  include/pugixml.hpp include/sqlite3.h include/nlohmann/json.hpp
  include/vorbis/vorbisfile.h include/ogg/ogg.h
  lib/libSDL2.a lib/libSDL2_ttf.a lib/libSDL2_image.a lib/libSDL2_mixer.a
  lib/libfreetype.a lib/libpng16.a lib/libjpeg.a lib/libz.a
  lib/libogg.a lib/libvorbis.a lib/libvorbisfile.a
  lib/libpugixml.a lib/libsqlite3.a)
foreach(_file IN LISTS _webdeps_required)
  if(NOT EXISTS "${_webdeps_prefix}/${_file}")
    message(FATAL_ERROR
      "The web dependency prefix ${_webdeps_prefix} is incomplete: ${_file} is missing "
      "(rebuild it with scripts/web-deps)")
  endif()
endforeach()

# webdeps_library(<name> <archive> [DEPS <targets>...]) defines webdeps::<name>.
function(webdeps_library name archive)
  cmake_parse_arguments(ARG "" "" "DEPS;INCLUDES" ${ARGN})
  add_library(webdeps::${name} STATIC IMPORTED GLOBAL)
  set(_includes "${_webdeps_prefix}/include" ${ARG_INCLUDES})
  set_target_properties(webdeps::${name} PROPERTIES
    IMPORTED_LOCATION "${_webdeps_prefix}/lib/${archive}"
    INTERFACE_INCLUDE_DIRECTORIES "${_includes}"
    INTERFACE_LINK_LIBRARIES "${ARG_DEPS}")
endfunction()

set(_sdl_includes "${_webdeps_prefix}/include/SDL2")

webdeps_library(z libz.a)
webdeps_library(png libpng16.a DEPS webdeps::z)
webdeps_library(jpeg libjpeg.a)
webdeps_library(freetype libfreetype.a INCLUDES "${_webdeps_prefix}/include/freetype2"
  DEPS webdeps::z)
webdeps_library(ogg libogg.a)
webdeps_library(vorbis libvorbis.a DEPS webdeps::ogg)
webdeps_library(vorbisfile libvorbisfile.a DEPS webdeps::vorbis)
webdeps_library(SDL2 libSDL2.a INCLUDES "${_sdl_includes}")
webdeps_library(SDL2_ttf libSDL2_ttf.a INCLUDES "${_sdl_includes}"
  DEPS webdeps::SDL2 webdeps::freetype)
webdeps_library(SDL2_image libSDL2_image.a INCLUDES "${_sdl_includes}"
  DEPS webdeps::SDL2 webdeps::png webdeps::jpeg)
webdeps_library(SDL2_mixer libSDL2_mixer.a INCLUDES "${_sdl_includes}"
  DEPS webdeps::SDL2 webdeps::vorbisfile)
webdeps_library(pugixml libpugixml.a)
webdeps_library(sqlite3 libsqlite3.a)

# header-only; the prefix holds a copy of just its own folder
add_library(webdeps::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(webdeps::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${_webdeps_prefix}/include")

message(STATUS "Web dependencies: ${_webdeps_prefix}")
