# The libraries of the browser build, from the prefix tools/web-libs makes (DUSTWAIN_WEB_LIBS), under
# the same target names the desktop build gets from Debian's packages, so the engine's CMake is shared.
if(NOT DUSTWAIN_WEB_LIBS OR NOT EXISTS "${DUSTWAIN_WEB_LIBS}/.complete")
  message(FATAL_ERROR "DUSTWAIN_WEB_LIBS must name a prefix made by tools/web-libs (tools/web build does this)")
endif()
set(web_include "${DUSTWAIN_WEB_LIBS}/include")
set(web_lib "${DUSTWAIN_WEB_LIBS}/lib")

function(dustwain_web_library target)
  cmake_parse_arguments(arg "" "" "ARCHIVES;INCLUDES;LINK;OPTIONS" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(archives "")
  foreach(archive ${arg_ARCHIVES})
    if(NOT EXISTS "${web_lib}/${archive}")
      message(FATAL_ERROR "${web_lib}/${archive} is missing: rebuild the prefix (tools/web-libs)")
    endif()
    list(APPEND archives "${web_lib}/${archive}")
  endforeach()
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${arg_INCLUDES}"
    INTERFACE_LINK_LIBRARIES "${archives};${arg_LINK}" INTERFACE_LINK_OPTIONS "${arg_OPTIONS}")
endfunction()

# SDL's own headers first: a bare <SDL.h> would otherwise find Emscripten's bundled SDL 1.3 headers.
dustwain_web_library(SDL2::SDL2 ARCHIVES libSDL2.a INCLUDES "${web_include}/SDL2;${web_include}")
dustwain_web_library(freetype_web ARCHIVES libfreetype.a)
dustwain_web_library(SDL2_ttf::SDL2_ttf ARCHIVES libSDL2_ttf.a INCLUDES "${web_include}/SDL2" LINK "freetype_web;SDL2::SDL2")
dustwain_web_library(box2d::box2d ARCHIVES libbox2d.a INCLUDES "${web_include}")
dustwain_web_library(SQLite::SQLite3 ARCHIVES libsqlite3.a INCLUDES "${web_include}")
dustwain_web_library(PkgConfig::STB ARCHIVES libstb.a INCLUDES "${web_include}/stb")
dustwain_web_library(nlohmann_json::nlohmann_json INCLUDES "${web_include}")
dustwain_web_library(glm::glm INCLUDES "${web_include}")
# No threads in the browser build: the one lock (the main-thread queue's) is uncontended there.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
