# What `cmake --install` and `make package` ship: the game, its level tables, the desktop entry,
# the store listing (AppStream), the icon as SVG and as PNG at the sizes desktops look for, the
# manual page, the changelog, the screenshots and the copyright notice; then a Debian package of
# that tree with its debug symbols beside it (CPack).
#
# The PNG icons and the manual page are made at build time, from the icon art and from the
# binary's own --help, so neither can drift from its source.

set(TWINLANE_APP_ID "com.twinlane.game")

# Who answers for the package, the game's web page and where its screenshots are published: one
# setting each. Nothing is published yet, so the defaults claim nothing: the maintainer's address
# is in the reserved .invalid domain (no mail reaches it, and no one is pretended to), and with no
# homepage or screenshot address the control file and the store listing name none, rather than
# addresses that lead nowhere. The screenshots themselves are in the package's docs either way.
set(TWINLANE_MAINTAINER "Twin Lane developers <maintainers@twinlane.invalid>"
    CACHE STRING "Maintainer of the Debian package, as Name <address>")
set(TWINLANE_HOMEPAGE "" CACHE STRING "The game's web page (empty: none is named)")
set(TWINLANE_SCREENSHOT_BASE_URL "" CACHE STRING
    "Web address of a folder holding docs/screenshots/*.png (empty: the store listing shows none)")
# Build trees configured before these defaults keep the old placeholder in their cache.
if(TWINLANE_SCREENSHOT_BASE_URL STREQUAL "https://twinlane.invalid/screenshots")
  set_property(CACHE TWINLANE_SCREENSHOT_BASE_URL PROPERTY VALUE "")
endif()
# Debian puts games in /usr/games; their data stays in share/twinlane.
set(TWINLANE_INSTALL_GAMESDIR "games" CACHE STRING "Folder under the prefix for the game's binary")
# What this release brought, for the changelog and the store listing.
set(TWINLANE_RELEASE_NOTE "The first release: five level types, the shop, the bank and reminders.")

# Reproducible by default: the package's timestamps come from SOURCE_DATE_EPOCH, taken from the
# last commit when it is not set, else from the release date. The changelog and the manual page
# carry the release's own date whatever the time of the build.
function(twinlane_days_since_1970 date out)
  string(REGEX MATCH "^([0-9]+)-([0-9]+)-([0-9]+)$" ok "${date}")
  if(NOT ok)
    message(FATAL_ERROR "TWINLANE_RELEASE_DATE ${date} is not YYYY-MM-DD")
  endif()
  math(EXPR y "${CMAKE_MATCH_1}")
  math(EXPR m "${CMAKE_MATCH_2}")
  math(EXPR d "${CMAKE_MATCH_3}")
  # Days from the civil calendar, counting March as the year's first month.
  if(m LESS_EQUAL 2)
    math(EXPR y "${y} - 1")
    math(EXPR m "${m} + 9")
  else()
    math(EXPR m "${m} - 3")
  endif()
  math(EXPR era "${y} / 400")
  math(EXPR yoe "${y} - ${era} * 400")
  math(EXPR doy "(153 * ${m} + 2) / 5 + ${d} - 1")
  math(EXPR doe "${yoe} * 365 + ${yoe} / 4 - ${yoe} / 100 + ${doy}")
  math(EXPR days "${era} * 146097 + ${doe} - 719468")
  set(${out} ${days} PARENT_SCOPE)
endfunction()
twinlane_days_since_1970("${TWINLANE_RELEASE_DATE}" release_days)
math(EXPR TWINLANE_RELEASE_EPOCH "${release_days} * 86400")

if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(TWINLANE_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
else()
  set(TWINLANE_SOURCE_DATE_EPOCH "${TWINLANE_RELEASE_EPOCH}")
  find_package(Git QUIET)
  if(GIT_FOUND)
    execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${CMAKE_SOURCE_DIR}" log -1 --format=%ct
                    OUTPUT_VARIABLE commit_time OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE git_status ERROR_QUIET)
    execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${CMAKE_SOURCE_DIR}" rev-parse --absolute-git-dir
                    OUTPUT_VARIABLE git_dir OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(git_status EQUAL 0 AND commit_time MATCHES "^[0-9]+$")
      set(TWINLANE_SOURCE_DATE_EPOCH "${commit_time}")
      # A new commit configures again, so the package takes its time.
      if(EXISTS "${git_dir}/logs/HEAD")
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${git_dir}/logs/HEAD")
      endif()
    endif()
  endif()
endif()
if(NOT TWINLANE_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
  message(FATAL_ERROR "SOURCE_DATE_EPOCH=${TWINLANE_SOURCE_DATE_EPOCH} is not a time in seconds")
endif()
# string(TIMESTAMP) reads SOURCE_DATE_EPOCH: the release date as a changelog writes it.
set(saved_epoch "$ENV{SOURCE_DATE_EPOCH}")
set(ENV{SOURCE_DATE_EPOCH} "${TWINLANE_RELEASE_EPOCH}")
string(TIMESTAMP TWINLANE_RELEASE_DATE_RFC2822 "%a, %d %b %Y %H:%M:%S +0000" UTC)
if(saved_epoch STREQUAL "")
  unset(ENV{SOURCE_DATE_EPOCH})
else()
  set(ENV{SOURCE_DATE_EPOCH} "${saved_epoch}")
endif()

# The store listing's optional parts, from the settings above.
set(TWINLANE_METAINFO_HOMEPAGE "")
if(TWINLANE_HOMEPAGE)
  set(TWINLANE_METAINFO_HOMEPAGE "\n  <url type=\"homepage\">${TWINLANE_HOMEPAGE}</url>")
endif()
set(twinlane_screenshots
    "menu|The menu with the level-type carousel"
    "level|A level in play: two cars, traffic and stars"
    "level_end|The level-end panel"
    "shop|The car shop")
set(TWINLANE_METAINFO_SCREENSHOTS "")
set(screenshot_files "")
foreach(entry IN LISTS twinlane_screenshots)
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 shot)
  list(GET entry 1 caption)
  list(APPEND screenshot_files "${CMAKE_SOURCE_DIR}/docs/screenshots/${shot}.png")
  if(TWINLANE_SCREENSHOT_BASE_URL)
    set(type "")
    if(shot STREQUAL "menu")
      set(type " type=\"default\"")
    endif()
    string(APPEND TWINLANE_METAINFO_SCREENSHOTS
           "\n    <screenshot${type}>\n      <caption>${caption}</caption>\n"
           "      <image>${TWINLANE_SCREENSHOT_BASE_URL}/${shot}.png</image>\n    </screenshot>")
  endif()
endforeach()
if(TWINLANE_METAINFO_SCREENSHOTS)
  set(TWINLANE_METAINFO_SCREENSHOTS "\n  <screenshots>${TWINLANE_METAINFO_SCREENSHOTS}\n  </screenshots>")
endif()

set(docdir "${CMAKE_INSTALL_DATADIR}/doc/twinlane")
install(TARGETS twinlane RUNTIME DESTINATION ${TWINLANE_INSTALL_GAMESDIR})
# The compiler's name and version in each object (.comment) tell a player nothing.
if(CMAKE_OBJCOPY)
  install(CODE "execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                  \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${TWINLANE_INSTALL_GAMESDIR}/twinlane\"
                  COMMAND_ERROR_IS_FATAL ANY)")
endif()
install(DIRECTORY assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/twinlane/assets)
install(FILES app/desktop/twinlane.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES app/desktop/twinlane.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${screenshot_files} DESTINATION ${docdir}/screenshots)
# The game's own spelling in a reminder text ("challanges") is kept as it is.
install(FILES app/desktop/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME twinlane)

configure_file(app/desktop/twinlane.metainfo.xml.in
               "${CMAKE_BINARY_DIR}/desktop/${TWINLANE_APP_ID}.metainfo.xml" @ONLY)
install(FILES "${CMAKE_BINARY_DIR}/desktop/${TWINLANE_APP_ID}.metainfo.xml"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
configure_file(app/desktop/copyright.in "${CMAKE_BINARY_DIR}/desktop/copyright" @ONLY)
install(FILES "${CMAKE_BINARY_DIR}/desktop/copyright" DESTINATION ${docdir})
configure_file(app/desktop/changelog.in "${CMAKE_BINARY_DIR}/desktop/changelog" @ONLY)

# A cross build (the web one) cannot run its binary for the manual page and ships no package.
if(NOT CMAKE_CROSSCOMPILING)
  find_program(TWINLANE_RSVG_CONVERT rsvg-convert)
  find_program(TWINLANE_HELP2MAN help2man)
  if(NOT TWINLANE_RSVG_CONVERT OR NOT TWINLANE_HELP2MAN)
    message(FATAL_ERROR "rsvg-convert (librsvg2-bin) and help2man are needed for the icons and the "
                        "manual page: run scripts/install-deps")
  endif()

  set(icon_files "")
  foreach(size 48 64 128 256 512)
    set(png "${CMAKE_BINARY_DIR}/icons/${size}x${size}/apps/twinlane.png")
    add_custom_command(
      OUTPUT "${png}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/icons/${size}x${size}/apps"
      COMMAND "${TWINLANE_RSVG_CONVERT}" --width=${size} --height=${size} --keep-aspect-ratio
              --output "${png}" "${CMAKE_SOURCE_DIR}/app/desktop/twinlane.svg"
      DEPENDS "${CMAKE_SOURCE_DIR}/app/desktop/twinlane.svg"
      COMMENT "Icon ${size} x ${size}"
      VERBATIM)
    list(APPEND icon_files "${png}")
    install(FILES "${png}" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()

  # Section 6 (games), from the same text as --help and the include file's name line, examples
  # and files; dated by the release, compressed as Debian ships manual pages.
  set(man_page "${CMAKE_BINARY_DIR}/man/twinlane.6")
  add_custom_command(
    OUTPUT "${man_page}.gz"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/man"
    COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${TWINLANE_RELEASE_EPOCH} LC_ALL=C.UTF-8
            "${TWINLANE_HELP2MAN}" --section=6 --no-info --no-discard-stderr
            "--include=${CMAKE_SOURCE_DIR}/app/desktop/twinlane.h2m"
            --output "${man_page}" "$<TARGET_FILE:twinlane>"
    COMMAND gzip -9nf "${man_page}"
    DEPENDS twinlane "${CMAKE_SOURCE_DIR}/app/desktop/twinlane.h2m"
    COMMENT "Manual page twinlane.6 from twinlane --help"
    VERBATIM)
  set(changelog "${CMAKE_BINARY_DIR}/doc/changelog.gz")
  add_custom_command(
    OUTPUT "${changelog}"
    COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_BINARY_DIR}/desktop/changelog" "${CMAKE_BINARY_DIR}/doc/changelog"
    COMMAND gzip -9nf "${CMAKE_BINARY_DIR}/doc/changelog"
    DEPENDS "${CMAKE_BINARY_DIR}/desktop/changelog"
    COMMENT "Changelog"
    VERBATIM)
  add_custom_target(twinlane_desktop_files ALL DEPENDS ${icon_files} "${man_page}.gz" "${changelog}")
  install(FILES "${man_page}.gz" DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
  # A native package: Debian's name for its changelog is changelog.gz.
  install(FILES "${changelog}" DESTINATION ${docdir})
endif()

# The Debian package: `make package` (cpack in the package build tree).
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "twinlane")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Twin Lane developers")
set(CPACK_PACKAGE_CONTACT "${TWINLANE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arcade driving game: steer two cars at once with one swipe")
# Lines of at most 80 characters, as Debian's tools show them.
set(CPACK_PACKAGE_DESCRIPTION
    "Twin Lane is a portrait, touch-first arcade driving game. You steer two cars
at once on a four-lane road with one swipe: right, left, apart or together.
Traffic comes down in timed sets; five level types each have an endless run of
levels; stars picked up on the road buy cars, roads and new level types.
Plays with the mouse, a touch screen, a game controller or the arrow keys.")
set(CPACK_RESOURCE_FILE_LICENSE "${CMAKE_BINARY_DIR}/desktop/copyright")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
# The symbols go to twinlane-dbgsym (found by the binary's build id, with a debug link in the
# binary), which strips the game itself.
set(CPACK_STRIP_FILES OFF)
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
if(TWINLANE_HOMEPAGE)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TWINLANE_HOMEPAGE}")
endif()
# The libraries come from the binary (dpkg-shlibdeps); the fonts are opened by path, which no tool
# can see.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
# cpack reads SOURCE_DATE_EPOCH for every time it writes; this file sets it when the caller did not.
configure_file("${CMAKE_SOURCE_DIR}/cmake/CPackTime.cmake.in" "${CMAKE_BINARY_DIR}/CPackTime.cmake" @ONLY)
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_BINARY_DIR}/CPackTime.cmake")
set(CPACK_POST_BUILD_SCRIPTS "${CMAKE_SOURCE_DIR}/cmake/DebugPackage.cmake")
include(CPack)
