# Checked builds, each in a build folder of its own (scripts/build-checked.sh):
#
#   ZEMLAR_SANITIZE=ON  every target with AddressSanitizer (leaks included) and
#                       UndefinedBehaviorSanitizer; the first finding ends the
#                       program with an error, so a test that triggers one fails.
#   ZEMLAR_FUZZ=ON      (clang only) every target carries libFuzzer's coverage
#                       instrumentation and the fuzz targets in fuzz/ are built.
option(ZEMLAR_SANITIZE "Build everything with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(ZEMLAR_FUZZ "Build the libFuzzer targets (needs clang)" OFF)

if(ZEMLAR_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined)
endif()

if(ZEMLAR_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "ZEMLAR_FUZZ needs clang (CXX=clang++)")
    endif()
    # The coverage hooks come with the sanitizers' runtime.
    if(NOT ZEMLAR_SANITIZE)
        message(FATAL_ERROR "ZEMLAR_FUZZ needs ZEMLAR_SANITIZE=ON")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# What the sanitizers are told when tests and fuzz targets run; the leak
# suppressions name only leaks inside libraries that are not ours.
set(ZEMLAR_SANITIZER_ENVIRONMENT
    "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1"
    "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
