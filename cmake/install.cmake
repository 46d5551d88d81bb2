# Installing the game: `cmake --install` puts it where Debian puts games: a launcher in games/ (on
# PATH), the executable in lib/games/morutemorute2/, its DATA and MUSIC in
# share/games/morutemorute2/, a menu entry, an icon, AppStream metadata, a manual page, and the
# copyright file and changelog in share/doc/morutemorute2/. The launcher finds the data folder
# relative to itself, so the tree can move. CPack makes a .deb of the same (scripts/package). Only
# the game is installed: no tests, tools or runner.
include(GNUInstallDirs)

# Installing (and packaging) must not build the whole test suite first: the game is built on its
# own (scripts/build --game) before it is installed.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(MM2_INSTALL_BIN_DIR games)
set(MM2_INSTALL_EXEC_DIR lib/games/morutemorute2)
set(MM2_INSTALL_DATA_DIR ${CMAKE_INSTALL_DATADIR}/games/morutemorute2)
set(MM2_INSTALL_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/morutemorute2)
set(MM2_INSTALL_SOURCES ${CMAKE_CURRENT_LIST_DIR}/install)

install(TARGETS morutemorute2 RUNTIME DESTINATION ${MM2_INSTALL_EXEC_DIR})
if(DEFINED MM2_PICTURE_FILES)
  install(FILES ${MM2_PICTURE_FILES} DESTINATION ${MM2_INSTALL_DATA_DIR}/DATA)
  install(FILES ${MM2_SOUND_FILES} DESTINATION ${MM2_INSTALL_DATA_DIR}/MUSIC)
  install(FILES ${MM2_ICON} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/64x64/apps)
endif()

# The launcher's way from its folder to the data folder and the executable, as relative paths.
file(RELATIVE_PATH MM2_BIN_TO_DATA ${CMAKE_INSTALL_PREFIX}/${MM2_INSTALL_BIN_DIR} ${CMAKE_INSTALL_PREFIX}/${MM2_INSTALL_DATA_DIR})
file(RELATIVE_PATH MM2_BIN_TO_EXEC ${CMAKE_INSTALL_PREFIX}/${MM2_INSTALL_BIN_DIR} ${CMAKE_INSTALL_PREFIX}/${MM2_INSTALL_EXEC_DIR})
configure_file(${MM2_INSTALL_SOURCES}/morutemorute2.sh.in ${CMAKE_BINARY_DIR}/install/morutemorute2 @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/install/morutemorute2 DESTINATION ${MM2_INSTALL_BIN_DIR})
install(FILES ${MM2_INSTALL_SOURCES}/morutemorute2.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${MM2_INSTALL_SOURCES}/org.morutemorute2.morutemorute2.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${MM2_INSTALL_SOURCES}/copyright DESTINATION ${MM2_INSTALL_DOC_DIR})

# The manual page and the changelog go in compressed, as Debian has them (no name or time stamp in
# the gzip header, so the same sources give the same bytes).
find_program(MM2_GZIP gzip)
if(MM2_GZIP AND NOT WIN32)
  set(MM2_MAN_PAGE ${CMAKE_BINARY_DIR}/install/morutemorute2.6.gz)
  set(MM2_CHANGELOG ${CMAKE_BINARY_DIR}/install/changelog.gz)
  add_custom_command(OUTPUT ${MM2_MAN_PAGE}
    COMMAND ${MM2_GZIP} -9 -n -c ${MM2_INSTALL_SOURCES}/morutemorute2.6 > ${MM2_MAN_PAGE}
    DEPENDS ${MM2_INSTALL_SOURCES}/morutemorute2.6 VERBATIM)
  add_custom_command(OUTPUT ${MM2_CHANGELOG}
    COMMAND ${MM2_GZIP} -9 -n -c ${MM2_INSTALL_SOURCES}/changelog > ${MM2_CHANGELOG}
    DEPENDS ${MM2_INSTALL_SOURCES}/changelog VERBATIM)
  add_custom_target(install_docs ALL DEPENDS ${MM2_MAN_PAGE} ${MM2_CHANGELOG})
  add_dependencies(morutemorute2 install_docs)
  install(FILES ${MM2_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
  install(FILES ${MM2_CHANGELOG} DESTINATION ${MM2_INSTALL_DOC_DIR})
endif()

# ---- The Debian package ------------------------------------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME morutemorute2)
set(CPACK_PACKAGE_VERSION 1.02)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small vertical shoot-'em-up with a rocket, monsters and bosses")
# The long description under the summary: CPack starts each of its lines with the space Debian
# wants, and each stays under 80 columns.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "A rocket ship in a 385 x 450 window: five stages with their waves and bosses,\ndialogue scenes between the captain and the pilot, an ending with a staff\nroll. The best score is kept between games.")
set(CPACK_PACKAGE_CONTACT "morutemorute2 developers <developers@morutemorute2.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)  # Depends from the libraries the executable links
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
