# Debian's hardening flags, as dpkg-buildflags gives them with every hardening
# feature on: stack protector, fortify, relro and bind-now, for the program the
# package ships (and everything else built with it). The sanitizer build goes
# without: fortify and the sanitizers get in each other's way.
option(ZEMLAR_HARDENING "Build with Debian's hardening flags (dpkg-buildflags)" ON)
if(ZEMLAR_HARDENING AND NOT ZEMLAR_SANITIZE)
    find_program(DPKG_BUILDFLAGS dpkg-buildflags)
    if(DPKG_BUILDFLAGS)
        foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
            execute_process(
                COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                        ${DPKG_BUILDFLAGS} --get ${kind}
                OUTPUT_VARIABLE debian_${kind} OUTPUT_STRIP_TRAILING_WHITESPACE)
        endforeach()
        # Level 3 checks the sizes the compiler knows only at run time as
        # well (glibc 2.33, gcc 12); it is the default of newer Debian releases.
        string(REPLACE "-D_FORTIFY_SOURCE=2" "-D_FORTIFY_SOURCE=3" debian_CPPFLAGS
                       "${debian_CPPFLAGS}")
        string(APPEND CMAKE_CXX_FLAGS " ${debian_CPPFLAGS} ${debian_CXXFLAGS}")
        # What newer dpkg-buildflags add on amd64: stack clash and control-flow protection.
        include(CheckCXXCompilerFlag)
        foreach(flag -fstack-clash-protection -fcf-protection)
            string(MAKE_C_IDENTIFIER "ZEMLAR_HAS${flag}" known)
            check_cxx_compiler_flag(${flag} ${known})
            if(${known} AND NOT debian_CXXFLAGS MATCHES "${flag}")
                string(APPEND CMAKE_CXX_FLAGS " ${flag}")
            endif()
        endforeach()
        string(APPEND CMAKE_EXE_LINKER_FLAGS " ${debian_LDFLAGS}")
        string(APPEND CMAKE_SHARED_LINKER_FLAGS " ${debian_LDFLAGS}")
    else()
        message(STATUS "dpkg-buildflags not found: built without Debian's hardening flags")
    endif()
endif()
