# The browser build: emscripten compiles the game, and the libraries come from build/web-deps, where
# scripts/bootstrap-web built them with emscripten from Debian's source packages. The header-only
# libraries are Debian's own headers, reached through a folder that holds only them (the system's
# include folder as a whole would bring the host's C library in). The targets carry the names the
# desktop build's packages give them, so the rest of the build is the same.
set(MARLOWIN_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "Libraries built by scripts/bootstrap-web")
if(NOT EXISTS "${MARLOWIN_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "No web libraries in ${MARLOWIN_WEB_DEPS}: run scripts/bootstrap-web first")
endif()

set(_web_headers "${CMAKE_BINARY_DIR}/web-headers")
foreach(dir nlohmann glm spdlog fmt stb)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/bootstrap")
  endif()
  file(MAKE_DIRECTORY "${_web_headers}")
  file(CREATE_LINK "/usr/include/${dir}" "${_web_headers}/${dir}" SYMBOLIC)
endforeach()

# Headers of the C++20 library that this emscripten's C++ library names otherwise.
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/src/platform/web/compat")
# That compiler takes the experimental coroutine names with a notice of their coming removal.
add_compile_options(-Wno-deprecated-experimental-coroutine)

# C++ exceptions are caught by the game (level data, settings), so catching stays on everywhere.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

function(_web_target name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  cmake_parse_arguments(arg "" "" "INCLUDES;LIBS;DEFINES" ${ARGN})
  set_target_properties(${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${arg_INCLUDES}"
    INTERFACE_LINK_LIBRARIES "${arg_LIBS}"
    INTERFACE_COMPILE_DEFINITIONS "${arg_DEFINES}")
endfunction()

_web_target(glm::glm INCLUDES "${_web_headers}" DEFINES GLM_FORCE_SILENT_WARNINGS)
_web_target(nlohmann_json::nlohmann_json INCLUDES "${_web_headers}")
# Debian's spdlog is built against its fmt; here both are used as headers only.
_web_target(spdlog::spdlog INCLUDES "${_web_headers}" DEFINES "SPDLOG_HEADER_ONLY;FMT_HEADER_ONLY")
_web_target(SQLite::SQLite3 INCLUDES "${MARLOWIN_WEB_DEPS}/include" LIBS "${MARLOWIN_WEB_DEPS}/lib/libsqlite3.a")
_web_target(Freetype::Freetype INCLUDES "${MARLOWIN_WEB_DEPS}/include/freetype2"
            LIBS "${MARLOWIN_WEB_DEPS}/lib/libfreetype.a")
_web_target(PkgConfig::SDL2 INCLUDES "${MARLOWIN_WEB_DEPS}/include/SDL2" LIBS "${MARLOWIN_WEB_DEPS}/lib/libSDL2.a")
_web_target(PkgConfig::SDL2_MIXER INCLUDES "${MARLOWIN_WEB_DEPS}/include/SDL2"
            LIBS "${MARLOWIN_WEB_DEPS}/lib/libSDL2_mixer.a;PkgConfig::SDL2")
# WebGL 2 needs no function loader: the GL code's loader header maps to emscripten's GLES 3 one.
_web_target(PkgConfig::EPOXY INCLUDES "${CMAKE_SOURCE_DIR}/src/platform/web/gles")
# The browser's own request and no desktop notifications stand in for these (src/platform/web).
_web_target(PkgConfig::CURL)
_web_target(PkgConfig::LIBNOTIFY)
_web_target(Threads::Threads)
add_library(stb_headers INTERFACE)
target_include_directories(stb_headers SYSTEM INTERFACE "${_web_headers}/stb")
