# Every library comes from a Debian package installed by tools/setup.sh, but for the physics and
# navigation libraries, which are built from Debian's source packages (SourceDeps.cmake).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(glm REQUIRED)
find_package(SQLite3 REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(GLES REQUIRED IMPORTED_TARGET glesv2)
pkg_check_modules(EGL REQUIRED IMPORTED_TARGET egl)

include(cmake/SourceDeps.cmake)

find_path(STB_INCLUDE_DIR stb_image.h PATH_SUFFIXES stb REQUIRED)
add_library(stb INTERFACE)
target_include_directories(stb SYSTEM INTERFACE ${STB_INCLUDE_DIR})

include(CheckCXXSourceCompiles)
check_cxx_source_compiles("#include <version>
#ifndef _LIBCPP_VERSION
#error libstdc++
#endif
int main() {}" SS_LIBCXX)
if(SS_LIBCXX)
  include(cmake/LibcxxDeps.cmake)
else()
  find_package(GTest REQUIRED)
  find_package(TinyGLTF REQUIRED)
  if(SS_BUILD_BENCH)
    find_package(benchmark REQUIRED)
  endif()
endif()
