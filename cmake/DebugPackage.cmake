# Run by cpack after it made the packages (CPACK_POST_BUILD_SCRIPTS): puts the debug symbols
# package in the shape Debian's own dbgsym packages have. cpack's writes the build tree's absolute
# path into its md5sums (so dpkg --verify fails on every installed machine), leaves the symbol file
# executable and has no documentation folder; this repacks it with the file list relative to the
# root, the symbols 0644 and /usr/share/doc/twinlane-dbgsym a link to the game's own, as
# debhelper makes them. The times stay SOURCE_DATE_EPOCH, so the repack is reproducible too.
foreach(file IN LISTS CPACK_PACKAGE_FILES)
  if(NOT file MATCHES "-dbgsym_.*\\.ddeb$")
    continue()
  endif()
  set(root "${CPACK_TOPLEVEL_DIRECTORY}/dbgsym-repack")
  file(REMOVE_RECURSE "${root}")
  execute_process(COMMAND dpkg-deb --raw-extract "${file}" "${root}" COMMAND_ERROR_IS_FATAL ANY)

  file(MAKE_DIRECTORY "${root}/usr/share/doc")
  file(CREATE_LINK twinlane "${root}/usr/share/doc/twinlane-dbgsym" SYMBOLIC)
  # Lintian, given the packages without their .changes, cannot see that the link stays within
  # one source package and says so (an informational tag); a debug package may hold nothing but
  # symbols, so no override can go in it.

  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${root}" "${root}/usr/*")
  list(SORT files)
  set(sums "")
  foreach(f IN LISTS files)
    if(IS_SYMLINK "${root}/${f}")
      continue()
    endif()
    file(MD5 "${root}/${f}" sum)
    string(APPEND sums "${sum}  ${f}\n")
    file(CHMOD "${root}/${f}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  endforeach()
  file(WRITE "${root}/DEBIAN/md5sums" "${sums}")

  file(REMOVE "${file}")
  execute_process(COMMAND dpkg-deb --root-owner-group -Zgzip --build "${root}" "${file}"
                  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE "${root}")
endforeach()
