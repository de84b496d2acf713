# Installation and the Debian package: the program, its manual page and its board files,
# nothing else.
#   cmake --install build [--prefix DIR]   installs bin/varn, share/man/man1/varn.1 and
#                                          share/varn/boards/*.json
#   (cd build && cpack -G DEB)            builds varn_<version>_<arch>.deb

include(GNUInstallDirs)

install(TARGETS varn RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/docs/varn.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The boards the program finds by name in $XDG_DATA_DIRS/varn/boards: `default` (built in
# as well) and the examples of other layouts.
file(GLOB VARN_BOARD_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/boards/*.json)
install(FILES ${VARN_BOARD_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/varn/boards)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME varn)
set(CPACK_PACKAGE_VENDOR "varn developers")
set(CPACK_PACKAGE_CONTACT "varn developers <varn@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
# The installed program carries no debugging sections; the build tree keeps them.
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The text below the summary line, which CPack puts first; it also indents the lines.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "An interactive console calculator for converting two-way radios: from the
transmit and receive frequencies (and, below 200 MHz, the IF and the channel
step) it works out the synthesizer's 10-bit N and 6-bit A counts and shows
them as a chart of the programming links to open, optionally printed.")
# dpkg-shlibdeps (package dpkg-dev) names the exact libraries the program links,
# libtinfo6 among them, after the ones given here; without it they are written out by
# hand. The two libraries the program loads itself when it first needs them are not
# linked, so named here: cairo, which draws every PDF sheet, is a dependency; the print
# service's client only recommended, since a machine without the service never uses it
# ("print service client not installed" says so if a queue is named all the same).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcairo2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libcups2")
find_program(VARN_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(VARN_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", libc6, libgcc-s1, libstdc++6, libtinfo6, libcsv3")
endif()

include(CPack)
