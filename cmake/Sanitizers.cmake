# SS_SANITIZE: every target built and linked with AddressSanitizer and UndefinedBehaviorSanitizer;
# any finding ends the program with an error, so a test that trips one fails.
# SS_FUZZ: every target also carries libFuzzer's coverage hooks, so the fuzz targets in fuzz/
# are guided through the engine's code as well as their own.
if(SS_SANITIZE)
  set(SS_SANITIZE_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined
                        -fno-omit-frame-pointer)
  add_compile_options(${SS_SANITIZE_FLAGS})
  add_link_options(${SS_SANITIZE_FLAGS})
  # What the tests run under. Mesa unloads its software driver before the leak check, so what the
  # driver keeps for the process's life shows as leaks from a nameless module. Preloaded, the
  # driver stays: its memory stays reachable, and tools/lsan.supp can name it should a version
  # of it drop some.
  find_file(SS_GL_DRIVER swrast_dri.so
            PATHS /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/dri /usr/lib64/dri /usr/lib/dri
            NO_DEFAULT_PATH)
  set(SS_SANITIZER_ENV
      "ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1"
      "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tools/lsan.supp:print_suppressions=0"
      "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
  if(SS_GL_DRIVER)
    list(APPEND SS_SANITIZER_ENV "LD_PRELOAD=${SS_GL_DRIVER}")
  endif()
endif()
if(SS_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "SS_FUZZ needs clang (libFuzzer): configure with CXX=clang++")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
