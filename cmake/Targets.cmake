# Each folder of platform/, game/, tests/ and bench/ has its own CMakeLists.txt that calls one
# of these; the parent folder picks up every such subfolder.

# ss_library(NAME DEPS ... PRIVATE_DEPS ...): a static library of every source in this folder.
function(ss_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    # Headers only (so far).
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS} ${ARG_PRIVATE_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  target_compile_definitions(${name} PRIVATE SS_ASSET_DIR="${SS_ASSET_DIR}")
endfunction()

# ss_test(NAME DEPS ...): one GoogleTest binary of every source in this folder.
function(ss_test name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()  # a folder still being filled
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE SS_ASSET_DIR="${SS_ASSET_DIR}"
                             SS_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
  # Every test, and the listing that finds them, runs under this environment. It is given as the
  # runner of the tests because the ENVIRONMENT property keeps only the first of several values
  # through discovery.
  set_property(TARGET ${name} PROPERTY CROSSCOMPILING_EMULATOR env SDL_AUDIODRIVER=dummy
               SDL_VIDEODRIVER=offscreen ${SS_SANITIZER_ENV})
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()

# ss_bench(NAME DEPS ...): one Google Benchmark binary of every source in this folder.
function(ss_bench name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
  target_compile_definitions(${name} PRIVATE SS_ASSET_DIR="${SS_ASSET_DIR}")
endfunction()

# Adds every direct subfolder that has a CMakeLists.txt.
function(ss_add_subfolders)
  file(GLOB entries RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(entry ${entries})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${entry}/CMakeLists.txt)
      add_subdirectory(${entry})
    endif()
  endforeach()
endfunction()
