# `cpack -G DEB` packs what the install rules install into mosaiko_<version>_<arch>.deb, a
# package that lintian passes without errors or warnings.
# dpkg-shlibdeps (package dpkg-dev) reads the libraries the programs and the window module
# link (SDL2 through the module) into the Depends field, run from debian_staged_tree.cmake;
# libspng, which the programs load only when they meet a PNG, is named here.
set(MOSAIKO_PACKAGE_MAINTAINER "The mosaiko developers <mosaiko@mosaiko.invalid>"
    CACHE STRING "Maintainer field of the Debian package")

# The top entry of the package's changelog names the version that project() sets.
file(STRINGS ${PROJECT_SOURCE_DIR}/cmake/changelog changelog_top LIMIT_COUNT 1)
if(NOT changelog_top MATCHES "^mosaiko \\(${PROJECT_VERSION}\\) ")
  message(WARNING "cmake/changelog has no entry for ${PROJECT_VERSION} at its top")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME mosaiko)
set(CPACK_PACKAGE_VENDOR "The mosaiko developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tile and map editor for the graphics of console games")
set(CPACK_PACKAGE_DESCRIPTION
    "mosaiko imports a 256-colour picture (8-bit BMP, PCX or indexed PNG),
cuts it into 8 x 8 tiles, merges equal tiles and builds the tile map.
The editor runs in a window, headless from key scripts, or as a batch
converter; it edits the map, a 64-colour palette, a walk map, sprites,
tiles and masks, and exports bit-planar 4-bit tiles, map cell words and
9-bit colours. nibpack and nibmult pack sprite files into nibble runs.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${MOSAIKO_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libspng${SPNG_SOVERSION} (>= ${SPNG_VERSION})")
# CPack's own dpkg-shlibdeps run would also add ldconfig calls to postinst and postrm for
# any shared object under usr/lib/*/, and the window module there is no library of the
# library path: the dependencies are read after the install instead, and no scripts come.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/debian_staged_tree.cmake)

include(CPack)
