# Run by cpack between the install into its staging folder and the packing.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()

# Folders 0755 whatever the umask of the one who packs: install() makes the folders it needs
# with the umask's mode.
file(GLOB_RECURSE folders LIST_DIRECTORIES true ${CPACK_TEMPORARY_DIRECTORY}/*)
foreach(folder ${CPACK_TEMPORARY_DIRECTORY} ${folders})
  if(IS_DIRECTORY ${folder})
    file(CHMOD ${folder} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                     GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  endif()
endforeach()

# The Depends field gains the libraries that the installed programs and window module link,
# as dpkg-shlibdeps (package dpkg-dev) names them.
find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
if(NOT DPKG_SHLIBDEPS)
  message(WARNING "dpkg-shlibdeps is not installed: Depends names only libspng")
  return()
endif()
set(staged ${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
file(GLOB binaries ${staged}/bin/* ${staged}/lib/mosaiko/*.so)
# dpkg-shlibdeps wants to stand in a source tree: an empty debian/control, outside the
# staged files.
set(work ${CPACK_TOPLEVEL_DIRECTORY}/shlibdeps)
file(WRITE ${work}/debian/control "")
execute_process(
  COMMAND ${DPKG_SHLIBDEPS} --ignore-missing-info -O ${binaries}
  WORKING_DIRECTORY ${work}
  OUTPUT_VARIABLE shlibdeps
  ERROR_VARIABLE shlibdeps_errors
  RESULT_VARIABLE shlibdeps_status
  OUTPUT_STRIP_TRAILING_WHITESPACE)
file(REMOVE_RECURSE ${work})
if(NOT shlibdeps_status EQUAL 0)
  message(FATAL_ERROR "dpkg-shlibdeps failed: ${shlibdeps_errors}")
endif()
string(REGEX REPLACE "^.*Depends=" "" library_depends "${shlibdeps}")
if(library_depends)
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", ${library_depends}")
endif()
