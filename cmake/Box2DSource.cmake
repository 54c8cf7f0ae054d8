# Box2D for the desktop build: compiled from Debian's own source package of the installed version
# (tools/box2d-source fetches and unpacks it once per machine), with its profiling timer replaced by one
# that reads no clock (box2d/b2_timer_off.cpp) and new pairs filtered before their contact lists are
# walked (see below). Otherwise the same library as Debian's: the same sources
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
  # b2ContactManager::AddPair walks one body's whole contact list for every new broad-phase pair before
  # it asks the filters, so a pair the filters refuse (a shot crossing a rider's detector area, say)
  # costs as much as the busiest body's list is long: the cost grows with shots times contacts. The copy
  # compiled here asks the filters first. The outcome of every pair is the same (both checks only
  # return, and this program's filter reads nothing but the two fixtures), so play does not change.
  set(box2d_manager "${box2d_source}/src/dynamics/b2_contact_manager.cpp")
  file(READ "${box2d_manager}" manager_text)
  set(walk_start "\t// TODO_ERIN use a hash table")
  set(filters_start "\t// Does a joint override collision? Is at least one body dynamic?")
  set(filters_end "\t// Call the factory.")
  string(FIND "${manager_text}" "${walk_start}" walk_at)
  set(filters_at -1)
  set(factory_at -1)
  if(walk_at GREATER 0)
    # Both marks are looked for after the walk (the file has another "Call the factory." before it).
    string(SUBSTRING "${manager_text}" ${walk_at} -1 rest)
    string(FIND "${rest}" "${filters_start}" filters_at)
    string(FIND "${rest}" "${filters_end}" factory_at)
  endif()
  if(filters_at GREATER 0 AND factory_at GREATER filters_at)
    string(SUBSTRING "${manager_text}" 0 ${walk_at} head)
    string(SUBSTRING "${rest}" 0 ${filters_at} walk)
    math(EXPR filters_length "${factory_at} - ${filters_at}")
    string(SUBSTRING "${rest}" ${filters_at} ${filters_length} filters)
    string(SUBSTRING "${rest}" ${factory_at} -1 tail)
    set(patched_manager "${CMAKE_CURRENT_BINARY_DIR}/box2d/b2_contact_manager.cpp")
    file(CONFIGURE OUTPUT "${patched_manager}" CONTENT "${head}${filters}${walk}${tail}" @ONLY)
    list(REMOVE_ITEM box2d_sources "${box2d_manager}")
    list(APPEND box2d_sources "${patched_manager}")
    set(box2d_filters_first "; filters asked before the contact list is walked")
  else()
    message(WARNING "Box2D's b2_contact_manager.cpp is not laid out as expected: compiled as it is")
    set(box2d_filters_first "")
  endif()
  add_library(dustwain_box2d STATIC ${box2d_sources} "${CMAKE_CURRENT_LIST_DIR}/box2d/b2_timer_off.cpp")
  target_include_directories(dustwain_box2d SYSTEM PUBLIC "${box2d_source}/include")
  target_include_directories(dustwain_box2d PRIVATE "${box2d_source}/src")
  set_target_properties(dustwain_box2d PROPERTIES CXX_STANDARD 11 CXX_EXTENSIONS OFF POSITION_INDEPENDENT_CODE ON)
  # None of the project's warnings or instrumentation; Debian's optimisation and assertions.
  set_property(TARGET dustwain_box2d PROPERTY COMPILE_OPTIONS -O2 -UNDEBUG -w)
  target_compile_definitions(dustwain_box2d INTERFACE DUSTWAIN_BOX2D_WITHOUT_TIMERS=1)
  if(box2d_filters_first)
    target_compile_definitions(dustwain_box2d INTERFACE DUSTWAIN_BOX2D_FILTERS_FIRST=1)
  endif()
  add_library(box2d::box2d ALIAS dustwain_box2d)
  message(STATUS "Box2D: built from ${box2d_source}, without its profiling timers${box2d_filters_first}")
else()
  find_package(box2d REQUIRED)
endif()
