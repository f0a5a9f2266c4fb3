# Cross build for 64-bit ARM Linux with Debian's cross compiler (g++-aarch64-linux-gnu) against
# the sysroot that tools/arm64_sysroot.sh unpacks; the results run under qemu-user.
#   cmake -S . -B build-arm64 -G Ninja --toolchain cmake/arm64-linux-gnu.cmake
# SS_ARM64_SYSROOT names another sysroot (default: the build folder's sysroot/).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

if(NOT SS_ARM64_SYSROOT)
  set(SS_ARM64_SYSROOT "${CMAKE_BINARY_DIR}/sysroot")
endif()
if(NOT EXISTS "${SS_ARM64_SYSROOT}/usr/include/SDL2")
  message(FATAL_ERROR "No arm64 sysroot at ${SS_ARM64_SYSROOT}: run tools/arm64_sysroot.sh first")
endif()
set(SS_ARM64_SYSROOT "${SS_ARM64_SYSROOT}" CACHE PATH "The arm64 sysroot")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES SS_ARM64_SYSROOT)
set(CMAKE_SYSROOT "${SS_ARM64_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH "${SS_ARM64_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads the sysroot's .pc files and prefixes their paths with it.
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${SS_ARM64_SYSROOT}")
set(ENV{PKG_CONFIG_LIBDIR}
    "${SS_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu/pkgconfig:${SS_ARM64_SYSROOT}/usr/share/pkgconfig")

# Test discovery and ctest run the arm64 binaries through qemu, loader and libraries from the
# sysroot. The sysroot has no loader cache, so the library folders are named.
find_program(SS_QEMU_AARCH64 qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR
    "${SS_QEMU_AARCH64};-L;${SS_ARM64_SYSROOT};-E;LD_LIBRARY_PATH=/lib/aarch64-linux-gnu:/usr/lib/aarch64-linux-gnu")
