# Box2D for the desktop build: compiled from Debian's own source package of the installed version
# (tools/box2d-source fetches and unpacks it once per machine), with its profiling timer replaced by one
# that reads no clock (box2d/b2_timer_off.cpp). Otherwise the same library as Debian's: the same sources
# and patches, at Debian's -O2 with assertions on, uninstrumented in the sanitizer and fuzz builds
# as Debian's library is. When the source cannot be had, Debian's shared library is linked instead.
#   -DDUSTWAIN_BOX2D_FROM_SOURCE=OFF   link Debian's shared library
#   -DDUSTWAIN_BOX2D_SOURCE_DIR=DIR    an unpacked source to use instead of fetching one
option(DUSTWAIN_BOX2D_FROM_SOURCE "Build Box2D from Debian's source package without its profiling timers" ON)
set(DUSTWAIN_BOX2D_SOURCE_DIR "" CACHE PATH "Unpacked Box2D source (empty: tools/box2d-source fetches it)")

set(box2d_source "")
if(DUSTWAIN_BOX2D_FROM_SOURCE)
  set(box2d_source "${DUSTWAIN_BOX2D_SOURCE_DIR}")
  if(NOT box2d_source OR NOT EXISTS "${box2d_source}/src/CMakeLists.txt")
    execute_process(COMMAND "${PROJECT_SOURCE_DIR}/tools/box2d-source"
      OUTPUT_VARIABLE box2d_source OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE box2d_fetch)
    if(NOT box2d_fetch EQUAL 0 OR NOT EXISTS "${box2d_source}/src/CMakeLists.txt")
      message(WARNING "Box2D's source could not be had (see above): linking Debian's shared library, "
        "whose profiling timers read the clock several times per step")
      set(box2d_source "")
    endif()
  endif()
endif()

if(box2d_source)
  # The source's own list of files, less its timer.
  file(STRINGS "${box2d_source}/src/CMakeLists.txt" box2d_lines REGEX "^[ \t]*[a-z_]+/b2_[a-z_]+\\.cpp[ \t)]*$")
  set(box2d_sources "")
  foreach(line IN LISTS box2d_lines)
    string(REGEX REPLACE "[ \t)]" "" file "${line}")
    if(NOT file STREQUAL "common/b2_timer.cpp")
      list(APPEND box2d_sources "${box2d_source}/src/${file}")
    endif()
  endforeach()
  list(LENGTH box2d_sources box2d_count)
  if(box2d_count LESS 40)
    message(FATAL_ERROR "Box2D's source list in ${box2d_source}/src/CMakeLists.txt has ${box2d_count} files; expected its 50 or so")
  endif()
  add_library(dustwain_box2d STATIC ${box2d_sources} "${CMAKE_CURRENT_LIST_DIR}/box2d/b2_timer_off.cpp")
  target_include_directories(dustwain_box2d SYSTEM PUBLIC "${box2d_source}/include")
  target_include_directories(dustwain_box2d PRIVATE "${box2d_source}/src")
  set_target_properties(dustwain_box2d PROPERTIES CXX_STANDARD 11 CXX_EXTENSIONS OFF POSITION_INDEPENDENT_CODE ON)
  # None of the project's warnings or instrumentation; Debian's optimisation and assertions.
  set_property(TARGET dustwain_box2d PROPERTY COMPILE_OPTIONS -O2 -UNDEBUG -w)
  target_compile_definitions(dustwain_box2d INTERFACE DUSTWAIN_BOX2D_WITHOUT_TIMERS=1)
  add_library(box2d::box2d ALIAS dustwain_box2d)
  message(STATUS "Box2D: built from ${box2d_source}, without its profiling timers")
else()
  find_package(box2d REQUIRED)
endif()
