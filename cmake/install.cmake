# What `cmake --install` puts where: the programs in bin/, the window module in
# lib/mosaiko/ (where mosaiko looks for it from bin/), the manual pages in share/man, and the
# documents with their pictures and the samples in share/doc/mosaiko/.
include(cmake/debian_copyright.cmake)

install(TARGETS mosaiko nibpack nibmult RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET mosaiko_window)
  install(TARGETS mosaiko_window LIBRARY DESTINATION ${MOSAIKO_MODULE_DIR})
endif()

# Manual pages and the changelog are installed compressed, as Debian asks: gzip -9n, best
# compression and neither name nor time in the header, so each build gives the same bytes.
find_program(GZIP_PROGRAM gzip REQUIRED)
set(compressed_dir ${PROJECT_BINARY_DIR}/compressed)
set(compressed_files)
foreach(source man/mosaiko.1 man/nibpack.1 man/nibmult.1 man/mosaiko.5 cmake/changelog)
  get_filename_component(name ${source} NAME)
  add_custom_command(
    OUTPUT ${compressed_dir}/${name}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/${source} ${compressed_dir}/${name}
    COMMAND ${GZIP_PROGRAM} -9nf ${compressed_dir}/${name}
    DEPENDS ${PROJECT_SOURCE_DIR}/${source}
    VERBATIM)
  list(APPEND compressed_files ${compressed_dir}/${name}.gz)
endforeach()
add_custom_target(compressed_docs ALL DEPENDS ${compressed_files})

install(FILES ${compressed_dir}/mosaiko.1.gz ${compressed_dir}/nibpack.1.gz
              ${compressed_dir}/nibmult.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${compressed_dir}/mosaiko.5.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man5)

# The license travels as the copyright file, which holds its whole text.
install(FILES README.md docs/guide.md ${compressed_dir}/changelog.gz ${MOSAIKO_COPYRIGHT_FILE}
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY docs/images DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES samples/sample.pcx samples/sample.bmp samples/make_sample.py
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/samples)
