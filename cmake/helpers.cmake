# Sources are found by their names, so that adding a file touches no list.

# Sets `result` to the files that match the patterns, less those of the other platform.
function(tindervane_sources result)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARGN})
  if(WIN32)
    list(FILTER sources EXCLUDE REGEX "_posix(_test|_bench)?\\.cpp$")
  else()
    list(FILTER sources EXCLUDE REGEX "_win(_test|_bench)?\\.cpp$")
  endif()
  set(${result} ${sources} PARENT_SCOPE)
endfunction()

# A static library of the sources below `folder`; with headers alone, an interface library.
function(tindervane_library name folder)
  tindervane_sources(sources ${folder}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

# The current folder as a layer that stands on the given layers and dependencies.
function(tindervane_layer name)
  cmake_parse_arguments(arg "" "" "USES" ${ARGN})
  tindervane_library(${name} ${CMAKE_CURRENT_SOURCE_DIR} ${arg_USES})
  set_property(GLOBAL PROPERTY TINDERVANE_USES_${name} ${arg_USES})
endfunction()
