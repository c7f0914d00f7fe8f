# What `cmake --install` puts where: the programs in bin/, the window module in
# lib/mosaiko/ (where mosaiko looks for it from bin/), the manual pages in share/man, and the
# documents with their pictures and the samples in share/doc/mosaiko/.
install(TARGETS mosaiko nibpack nibmult RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET mosaiko_window)
  install(TARGETS mosaiko_window LIBRARY DESTINATION ${MOSAIKO_MODULE_DIR})
endif()

install(FILES man/mosaiko.1 man/nibpack.1 man/nibmult.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES man/mosaiko.5 DESTINATION ${CMAKE_INSTALL_MANDIR}/man5)

install(FILES README.md LICENSE docs/guide.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY docs/images DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES samples/sample.pcx samples/sample.bmp samples/make_sample.py
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/samples)
