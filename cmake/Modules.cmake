# turbolane_module(<target> <dirs> [PUBLIC libs...] [PRIVATE libs...])
# Globs the .cpp files under the given folders into a static library. A module
# with no sources yet becomes an interface library, so the tree builds at every
# step while folders fill in.
function(turbolane_module target dirs)
  cmake_parse_arguments(M "" "" "PUBLIC;PRIVATE" ${ARGN})
  set(srcs)
  foreach(d ${dirs})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${d}/*.cpp)
    list(APPEND srcs ${found})
  endforeach()
  if(srcs)
    add_library(${target} STATIC ${srcs})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${M_PUBLIC} PRIVATE ${M_PRIVATE})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${M_PUBLIC})
  endif()
endfunction()

# turbolane_test(<name> <dir> libs...): one GoogleTest executable per test folder.
function(turbolane_test name dir)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT found)
    return()
  endif()
  add_executable(${name} ${found})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    TURBOLANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    TURBOLANE_BINARY_DIR="${CMAKE_BINARY_DIR}")
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "TURBOLANE_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()
