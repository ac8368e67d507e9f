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

# The sanitizers' settings and the leak suppressions of tests/lsan.supp are
# built into every program (cmake/sanitizerdefaults.cpp.in), so they hold in
# tests, fuzz targets and the installed program alike.
if(ZEMLAR_SANITIZE)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
        ${CMAKE_SOURCE_DIR}/tests/lsan.supp)
    file(STRINGS ${CMAKE_SOURCE_DIR}/tests/lsan.supp suppressions REGEX "^[a-z_]+:")
    list(JOIN suppressions "\\n" ZEMLAR_LSAN_SUPPRESSIONS)
    configure_file(${CMAKE_SOURCE_DIR}/cmake/sanitizerdefaults.cpp.in
        ${CMAKE_BINARY_DIR}/sanitizerdefaults.cpp @ONLY)
    add_library(zemlar_sanitizerdefaults OBJECT ${CMAKE_BINARY_DIR}/sanitizerdefaults.cpp)
    link_libraries(zemlar_sanitizerdefaults)
endif()
