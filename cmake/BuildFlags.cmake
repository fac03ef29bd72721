# The build flags a distribution would ship the game with, and a build that does not depend on
# where or when it ran.
#
# TWINLANE_HARDEN takes Debian's hardening flags from dpkg-buildflags (stack protector, FORTIFY,
# format checks, full RELRO with BIND_NOW; PIE is the compiler's default), plus stack clash and
# control-flow protection where the compiler has them. The optimisation and
# debug flags stay the build type's, and the prefix map is ours (below), so only the hardening
# is taken. On by default for Release and the package tree; off under the sanitizers and the
# fuzzer, which FORTIFY would only get in the way of.
#
# TWINLANE_REPRODUCIBLE (on by default) maps the source and build folders to "." in everything
# the compiler writes (debug information, __FILE__, source locations), so two checkouts at
# different paths build the same bytes.

set(twinlane_harden_default OFF)
if(CMAKE_BUILD_TYPE STREQUAL "Release" AND NOT TWINLANE_SANITIZE AND NOT TWINLANE_FUZZ AND NOT EMSCRIPTEN)
  set(twinlane_harden_default ON)
endif()
option(TWINLANE_HARDEN "Build with Debian's hardening flags (dpkg-buildflags)" ${twinlane_harden_default})
option(TWINLANE_REPRODUCIBLE "Keep the build's own paths out of the binaries" ON)

if(TWINLANE_HARDEN)
  if(TWINLANE_SANITIZE OR TWINLANE_FUZZ OR EMSCRIPTEN)
    message(FATAL_ERROR "TWINLANE_HARDEN is for the native release and package builds, not with "
                        "the sanitizers, the fuzzer or the web build")
  endif()
  find_program(TWINLANE_DPKG_BUILDFLAGS dpkg-buildflags)
  if(NOT TWINLANE_DPKG_BUILDFLAGS)
    message(FATAL_ERROR "TWINLANE_HARDEN needs dpkg-buildflags (dpkg-dev): run scripts/install-deps, "
                        "or configure with -DTWINLANE_HARDEN=OFF")
  endif()
  set(twinlane_hardening "")
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(
      COMMAND "${CMAKE_COMMAND}" -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
              "${TWINLANE_DPKG_BUILDFLAGS}" --get ${kind}
      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed: ${status}")
    endif()
    separate_arguments(flags UNIX_COMMAND "${flags}")
    # The build type's own optimisation and debug level, and our prefix map, stay.
    list(FILTER flags EXCLUDE REGEX "^-(g.*|O.*|ffile-prefix-map=.*|fdebug-prefix-map=.*)$")
    if(kind STREQUAL "LDFLAGS")
      add_link_options(${flags})
    else()
      add_compile_options(${flags})
    endif()
    list(APPEND twinlane_hardening ${flags})
  endforeach()
  # What the next Debian's dpkg-buildflags adds as well, and hardening-check looks for: stack
  # clash protection and, on x86, control-flow protection.
  include(CheckCXXCompilerFlag)
  foreach(flag -fstack-clash-protection -fcf-protection)
    string(MAKE_C_IDENTIFIER "TWINLANE_HAS${flag}" has_flag)
    check_cxx_compiler_flag(${flag} ${has_flag})
    if(${has_flag})
      add_compile_options(${flag})
      list(APPEND twinlane_hardening ${flag})
    endif()
  endforeach()
  list(JOIN twinlane_hardening " " twinlane_hardening)
  message(STATUS "Hardening flags (dpkg-buildflags): ${twinlane_hardening}")
endif()

if(TWINLANE_REPRODUCIBLE)
  # The last matching map wins, so the build folder (often inside the source folder) comes second.
  add_compile_options("-ffile-prefix-map=${CMAKE_SOURCE_DIR}=." "-ffile-prefix-map=${CMAKE_BINARY_DIR}=.")
endif()

# TWINLANE_COMPRESS_DEBUG writes the debug information compressed (zlib): the test trees hold a
# score of test programs that each carry the whole game's symbols, and under the sanitizers that
# was over 4 GB a tree. gdb, addr2line and the sanitizers' symbolizer read it as it is. Off for
# the release and the package, whose debug symbols Debian's tools split off and compress
# themselves and whose bytes the package checks read.
set(twinlane_compress_default OFF)
if(NOT TWINLANE_HARDEN AND NOT EMSCRIPTEN)
  include(CheckCXXSourceCompiles)
  set(CMAKE_REQUIRED_FLAGS "-gz")
  set(CMAKE_REQUIRED_LINK_OPTIONS "-gz")
  check_cxx_source_compiles("int main() { return 0; }" TWINLANE_HAS_GZ)
  unset(CMAKE_REQUIRED_FLAGS)
  unset(CMAKE_REQUIRED_LINK_OPTIONS)
  set(twinlane_compress_default ${TWINLANE_HAS_GZ})
endif()
option(TWINLANE_COMPRESS_DEBUG "Compress the debug information (-gz)" ${twinlane_compress_default})
if(TWINLANE_COMPRESS_DEBUG)
  add_compile_options(-gz)
  add_link_options(-gz)
endif()
