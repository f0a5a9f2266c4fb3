# Bullet and Recast/Detour are built from Debian's source packages (tools/fetch_sources.sh), with
# the game's floating-point settings (cmake/physics_deps), rather than taken prebuilt: a prebuilt
# library fuses multiply-adds on arm64, so the phone would simulate a slightly different game.
# They are built once per target, compiler and flags at configure time and kept in SS_DEPS_DIR,
# so a new or wiped build folder does not compile them again.
set(SS_DEPS_DIR "${CMAKE_SOURCE_DIR}/build-deps" CACHE PATH
    "Where the source packages and the physics libraries built from them are kept")
set(ss_sources "${SS_DEPS_DIR}/sources")
execute_process(COMMAND bash "${CMAKE_SOURCE_DIR}/tools/fetch_sources.sh" "${ss_sources}"
                        bullet recastnavigation
                RESULT_VARIABLE ss_fetch_result)
if(ss_fetch_result)
  message(FATAL_ERROR "Could not fetch the bullet and recastnavigation source packages")
endif()

file(READ "${ss_sources}/bullet.version" ss_bullet_version)
file(READ "${ss_sources}/recastnavigation.version" ss_recast_version)
string(STRIP "${ss_bullet_version}" ss_bullet_version)
string(STRIP "${ss_recast_version}" ss_recast_version)
file(SHA1 "${CMAKE_SOURCE_DIR}/cmake/physics_deps/CMakeLists.txt" ss_deps_recipe)
# Everything that changes the libraries' code, so that a change builds them anew.
set(ss_forwarded CMAKE_TOOLCHAIN_FILE CMAKE_CXX_COMPILER CMAKE_CXX_FLAGS CMAKE_MAKE_PROGRAM
                 SS_ARM64_SYSROOT ANDROID_ABI ANDROID_PLATFORM ANDROID_STL ANDROID_NDK)
set(ss_deps_args)
foreach(var ${ss_forwarded})
  if(DEFINED ${var} AND NOT "${${var}}" STREQUAL "")
    list(APPEND ss_deps_args "-D${var}=${${var}}")
  endif()
endforeach()
string(SHA1 ss_deps_key "${ss_bullet_version};${ss_recast_version};${ss_deps_recipe};\
${CMAKE_CXX_COMPILER_ID};${CMAKE_CXX_COMPILER_VERSION};${ss_deps_args}")
string(SUBSTRING "${ss_deps_key}" 0 12 ss_deps_key)
set(ss_deps "${SS_DEPS_DIR}/physics-${CMAKE_SYSTEM_PROCESSOR}-${ss_deps_key}")

file(LOCK "${ss_deps}.lock" GUARD FILE TIMEOUT 1200)
if(NOT EXISTS "${ss_deps}/.complete")
  message(STATUS "Building Bullet ${ss_bullet_version} and Recast/Detour ${ss_recast_version} "
                 "into ${ss_deps}")
  file(REMOVE_RECURSE "${ss_deps}" "${ss_deps}.build")
  set(ss_jobs)
  if(DEFINED ENV{SS_JOBS})
    set(ss_jobs -j $ENV{SS_JOBS})
  endif()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S "${CMAKE_SOURCE_DIR}/cmake/physics_deps" -B "${ss_deps}.build"
            -G "${CMAKE_GENERATOR}" -DCMAKE_BUILD_TYPE=Release
            "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" "-DCMAKE_INSTALL_PREFIX=${ss_deps}"
            "-DBULLET_SOURCE_DIR=${ss_sources}/bullet"
            "-DRECAST_SOURCE_DIR=${ss_sources}/recastnavigation" ${ss_deps_args}
    COMMAND_ERROR_IS_FATAL ANY OUTPUT_QUIET)
  execute_process(COMMAND ${CMAKE_COMMAND} --build "${ss_deps}.build" ${ss_jobs}
                  COMMAND_ERROR_IS_FATAL ANY OUTPUT_QUIET)
  execute_process(COMMAND ${CMAKE_COMMAND} --install "${ss_deps}.build"
                  COMMAND_ERROR_IS_FATAL ANY OUTPUT_QUIET)
  file(REMOVE_RECURSE "${ss_deps}.build")
  file(TOUCH "${ss_deps}/.complete")
endif()
file(LOCK "${ss_deps}.lock" RELEASE)

function(ss_imported_static target prefix)
  add_library(${target} INTERFACE)
  target_include_directories(${target} SYSTEM INTERFACE "${ss_deps}/include/${prefix}")
  foreach(lib ${ARGN})
    target_link_libraries(${target} INTERFACE "${ss_deps}/lib/lib${lib}.a")
  endforeach()
endfunction()
ss_imported_static(bullet_physics bullet BulletDynamics BulletCollision LinearMath)
ss_imported_static(recast_navigation recastnavigation DetourCrowd Detour Recast)
