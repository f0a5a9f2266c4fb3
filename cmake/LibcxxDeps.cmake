# A build with libc++, the phone's C++ library (clang with -stdlib=libc++, as the NDK builds):
# Debian's C++ libraries are built against libstdc++ and cannot be linked, so GoogleTest is built
# from Debian's googletest sources and TinyGLTF from its header; Google Benchmark has no sources
# packaged, so the benchmarks are left out. The C libraries (SDL2, SQLite, GLES) are shared as
# they are.
set(SS_BUILD_BENCH OFF CACHE BOOL "Build benchmarks" FORCE)
message(STATUS "libc++ build: GoogleTest and TinyGLTF from source, no benchmarks")

find_path(SS_GOOGLETEST_SOURCE CMakeLists.txt PATHS /usr/src/googletest NO_DEFAULT_PATH REQUIRED)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${SS_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
foreach(lib gtest gtest_main gmock gmock_main)  # googletest names them GTest::lib too
  target_compile_options(${lib} PRIVATE -w)
endforeach()

find_path(SS_TINYGLTF_INCLUDE tiny_gltf.h REQUIRED)
add_library(ss_tinygltf STATIC ${CMAKE_SOURCE_DIR}/cmake/libcxx/tiny_gltf.cpp)
target_include_directories(ss_tinygltf SYSTEM PUBLIC ${SS_TINYGLTF_INCLUDE})
target_link_libraries(ss_tinygltf PRIVATE nlohmann_json::nlohmann_json stb)
target_compile_options(ss_tinygltf PRIVATE -w)
add_library(TinyGLTF::TinyGLTF ALIAS ss_tinygltf)
