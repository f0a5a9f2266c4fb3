# Each folder of platform/, game/, tests/ and bench/ has its own CMakeLists.txt that calls one
# of these; the parent folder picks up every such subfolder.

# ss_library(NAME DEPS ... PRIVATE_DEPS ... [REGISTERS namespace::Function]): a static library
# of every source in this folder. A folder of platform/ or game/ is linked into the app; the one
# function it names under REGISTERS (void, no arguments) makes its component types and asset
# loaders known, and the app calls it at start (app/CMakeLists.txt generates the list).
function(ss_library name)
  cmake_parse_arguments(ARG "" "REGISTERS" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  ss_note_folder_library(${name} "${ARG_REGISTERS}" "${sources}")
  if(NOT sources)
    # Headers only (so far).
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS} ${ARG_PRIVATE_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  # The game's folders call each other in a cycle; the linker reads such archives in order, so
  # the cycle is listed often enough for every object pulled in late to find what it needs.
  set_property(TARGET ${name} PROPERTY LINK_INTERFACE_MULTIPLICITY 4)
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
  # through discovery. A cross build's own emulator (qemu) comes last and runs the test.
  set_property(TARGET ${name} PROPERTY CROSSCOMPILING_EMULATOR env SDL_AUDIODRIVER=dummy
               SDL_VIDEODRIVER=offscreen ${SS_SANITIZER_ENV} ${CMAKE_CROSSCOMPILING_EMULATOR})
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

# Records a platform/ or game/ library for the app, with its registration function. A folder whose
# sources register components but whose library names no function would be left out of the
# game's files silently, so that stops the configure.
function(ss_note_folder_library name registers sources)
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  if(NOT folder MATCHES "^(platform|game)/")
    return()
  endif()
  set_property(GLOBAL APPEND PROPERTY SS_FOLDER_LIBRARIES ${name})
  if(registers)
    if(NOT registers MATCHES "^[A-Za-z_][A-Za-z0-9_:]*::[A-Za-z_][A-Za-z0-9_]*$")
      message(FATAL_ERROR "${folder}: REGISTERS takes a qualified function name, not ${registers}")
    endif()
    set_property(GLOBAL APPEND PROPERTY SS_TYPE_REGISTRATIONS ${registers})
    return()
  endif()
  foreach(source ${sources})
    file(STRINGS ${source} calls REGEX "RegisterComponent<")
    if(calls)
      message(FATAL_ERROR "${folder} registers components but its ss_library names no "
                          "REGISTERS function")
    endif()
  endforeach()
endfunction()
