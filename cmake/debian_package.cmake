# `cpack -G DEB` packs what the install rules install into mosaiko_<version>_<arch>.deb.
# dpkg-shlibdeps (package dpkg-dev) reads the libraries the programs and the window module
# link (SDL2 through the module) into the Depends field; libspng, which the programs load
# only when they meet a PNG, is named here.
set(MOSAIKO_PACKAGE_MAINTAINER "The mosaiko developers <mosaiko@invalid>"
    CACHE STRING "Maintainer field of the Debian package")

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
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libspng${SPNG_SOVERSION} (>= ${SPNG_VERSION})")

include(CPack)
