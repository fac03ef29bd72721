# What `cmake --install` and `make package` ship: the game, its level tables, the desktop entry,
# the store listing (AppStream), the icon as SVG and as PNG at the sizes desktops look for, the
# manual page, and the copyright notice; then a Debian package of that tree (CPack).
#
# The PNG icons and the manual page are made at build time, from the icon art and from the
# binary's own --help, so neither can drift from its source.

set(TWINLANE_APP_ID "com.twinlane.game")
# Where the README's screenshots are published for software centres (the store listing names
# them by address); override when packaging from another host.
set(TWINLANE_SCREENSHOT_BASE_URL "https://twinlane.invalid/screenshots"
    CACHE STRING "Address of the folder that holds the README's screenshots")

install(TARGETS twinlane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/twinlane/assets)
install(FILES app/desktop/twinlane.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES app/desktop/twinlane.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES app/desktop/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/twinlane)

configure_file(app/desktop/twinlane.metainfo.xml.in
               "${CMAKE_BINARY_DIR}/desktop/${TWINLANE_APP_ID}.metainfo.xml" @ONLY)
install(FILES "${CMAKE_BINARY_DIR}/desktop/${TWINLANE_APP_ID}.metainfo.xml"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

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

  # Section 6 (games), from the same text as --help; compressed as Debian ships manual pages.
  set(man_page "${CMAKE_BINARY_DIR}/man/twinlane.6")
  add_custom_command(
    OUTPUT "${man_page}.gz"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/man"
    COMMAND "${TWINLANE_HELP2MAN}" --section=6 --no-info --no-discard-stderr
            "--name=steer two cars at once with one swipe"
            "--include=${CMAKE_SOURCE_DIR}/app/desktop/twinlane.h2m"
            --output "${man_page}" "$<TARGET_FILE:twinlane>"
    COMMAND gzip -9nf "${man_page}"
    DEPENDS twinlane "${CMAKE_SOURCE_DIR}/app/desktop/twinlane.h2m"
    COMMENT "Manual page twinlane.6 from twinlane --help"
    VERBATIM)
  add_custom_target(twinlane_desktop_files ALL DEPENDS ${icon_files} "${man_page}.gz")
  install(FILES "${man_page}.gz" DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endif()

# The Debian package: `make package` (cpack -G DEB in the build tree).
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "twinlane")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Twin Lane developers")
set(CPACK_PACKAGE_CONTACT "Twin Lane developers <games@twinlane.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arcade driving game: steer two cars at once with one swipe")
set(CPACK_PACKAGE_DESCRIPTION
    "Twin Lane is a portrait, touch-first arcade driving game. You steer two cars at once on a \
four-lane road with one swipe: right, left, apart or together. Traffic comes down in timed sets; \
five level types each have an endless run of levels; stars picked up on the road buy cars, roads \
and new level types. Plays with the mouse, a touch screen or the arrow keys.")
set(CPACK_RESOURCE_FILE_LICENSE "${CMAKE_SOURCE_DIR}/app/desktop/copyright")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
# The libraries come from the binary (dpkg-shlibdeps); the fonts are opened by path, which no tool
# can see.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
include(CPack)
