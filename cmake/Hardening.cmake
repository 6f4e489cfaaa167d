# Debian's hardening flags, as dpkg-buildflags gives them with every hardening feature on:
# fortified libc calls, the stack protector, format-string checks, relocations read-only and
# bound at start (relro, now), and PIE where the compiler does not make it by itself (Debian's
# gcc does). Only those flags are taken: the optimisation level, debug information and file
# prefix maps stay the build type's, so the code that computes a match is the one the
# benchmark measured and that the other machine of an online match runs. None of them touches
# floating point.
option(PA_HARDENING "Build with Debian's hardening flags (dpkg-buildflags)" ON)
if(NOT PA_HARDENING)
  return()
endif()
find_program(PA_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT PA_DPKG_BUILDFLAGS)
  message(WARNING "dpkg-buildflags (package dpkg-dev) not found: building without Debian's hardening flags")
  return()
endif()

set(pa_hardening_flag "^(-D_FORTIFY_SOURCE=.*|-fstack-protector.*|-fstack-clash-protection|-fcf-protection.*|\
-mbranch-protection=.*|-Wformat.*|-Werror=format-security|-fPIE|-pie|-Wl,-z,.*)$")
foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                          ${PA_DPKG_BUILDFLAGS} --get ${kind}
                  OUTPUT_VARIABLE pa_flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(pa_flags UNIX_COMMAND "${pa_flags}")
  list(FILTER pa_flags INCLUDE REGEX "${pa_hardening_flag}")
  set(pa_${kind} ${pa_flags})
endforeach()

# Fortification works in optimised code only (at -O0 glibc warns, and warnings are errors),
# and the sanitizers do not support it: AddressSanitizer would miss what the fortified calls
# hide from it. The sanitizer build keeps the rest.
set(pa_fortify ${pa_CPPFLAGS})
list(FILTER pa_fortify INCLUDE REGEX "^-D_FORTIFY_SOURCE=")
list(FILTER pa_CPPFLAGS EXCLUDE REGEX "^-D_FORTIFY_SOURCE=")
if(PA_SANITIZE)
  set(pa_fortify)
endif()
foreach(f IN LISTS pa_fortify)
  add_compile_options($<$<NOT:$<CONFIG:Debug>>:${f}>)
endforeach()
add_compile_options(${pa_CPPFLAGS} ${pa_CXXFLAGS})
add_link_options(${pa_LDFLAGS})
string(JOIN " " pa_text ${pa_fortify} ${pa_CPPFLAGS} ${pa_CXXFLAGS} ${pa_LDFLAGS})
message(STATUS "Hardening flags from dpkg-buildflags: ${pa_text}")
