# The copyright file of /usr/share/doc/mosaiko/, in Debian's machine-readable format, made
# from LICENSE so the license text lives in one place. Sets MOSAIKO_COPYRIGHT_FILE.
set(license_file ${PROJECT_SOURCE_DIR}/LICENSE)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${license_file})
file(READ ${license_file} license)
if(NOT license MATCHES "Copyright \\(c\\) ([^\n]+)\n+(.*[^\n])\n*$")
  message(FATAL_ERROR "LICENSE has no \"Copyright (c)\" line followed by the license text")
endif()
set(copyright_holders ${CMAKE_MATCH_1})
# The license body as a field continuation: each line indented, an empty line as " .".
string(REPLACE "\n\n" "\n.\n" license_body "${CMAKE_MATCH_2}")
string(REPLACE "\n" "\n " license_body "${license_body}")

set(MOSAIKO_COPYRIGHT_FILE ${PROJECT_BINARY_DIR}/copyright)
file(CONFIGURE OUTPUT ${MOSAIKO_COPYRIGHT_FILE} @ONLY CONTENT
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: mosaiko

Files: *
Copyright: @copyright_holders@
License: Expat
Comment: The MIT license, as in LICENSE of the source tree.

License: Expat
 @license_body@
")
