# The hardening that every Debian package gets from dpkg-buildflags with
# hardening=+all (fortify, stack protector, stack clash, CET, PIE, relro,
# bind-now), and its Windows counterparts (ASLR with high entropy, DEP, a stack
# protector). Stated here rather than read from dpkg-buildflags, whose other
# flags (-O2, -g) would fight the build type, and which Debian 12 gives
# without stack-clash and CET, and fortify only at level 2. The sanitizer
# presets turn it off: their runtimes intercept the fortified functions and
# the stack protector adds nothing to their checks.
option(VESKARO_HARDEN "Build with the release hardening flags" ON)
if(NOT VESKARO_HARDEN)
  return()
endif()

add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
if(WIN32)
  # MinGW's stack protector lives in libssp; linked statically, the programs
  # still import only Windows' own DLLs.
  add_link_options(-fstack-protector-strong -Wl,--dynamicbase,--high-entropy-va,--nxcompat)
  return()
endif()

# Fortify needs the optimiser; glibc warns about it in unoptimised builds.
# Level 3 also checks copies whose size is known only at run time: at level
# 2 the Wayland module, whose other copies are libstdc++'s own, fortified
# nothing.
add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=3>)
add_compile_options(-fstack-clash-protection -fcf-protection)
add_link_options(-Wl,-z,relro -Wl,-z,now)
include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
