# Installing the game: `cmake --install` puts a launcher on PATH (bin/morutemorute2), the game's
# executable in libexec/morutemorute2/, its DATA and MUSIC in share/morutemorute2/, a menu entry and
# an icon. The launcher finds the data folder relative to itself, so the tree can move. CPack makes
# a .deb of the same (scripts/package). Only the game is installed: no tests, tools or runner.
include(GNUInstallDirs)

# Installing (and packaging) must not build the whole test suite first: the game is built on its
# own (scripts/build --game) before it is installed.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(MM2_INSTALL_EXEC_DIR ${CMAKE_INSTALL_LIBEXECDIR}/morutemorute2)
set(MM2_INSTALL_DATA_DIR ${CMAKE_INSTALL_DATADIR}/morutemorute2)

install(TARGETS morutemorute2 RUNTIME DESTINATION ${MM2_INSTALL_EXEC_DIR})
if(DEFINED MM2_PICTURE_FILES)
  install(FILES ${MM2_PICTURE_FILES} DESTINATION ${MM2_INSTALL_DATA_DIR}/DATA)
  install(FILES ${MM2_SOUND_FILES} DESTINATION ${MM2_INSTALL_DATA_DIR}/MUSIC)
  install(FILES ${MM2_ICON} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/64x64/apps)
endif()

# The launcher's way from bin/ to the data folder and the executable, as relative paths.
file(RELATIVE_PATH MM2_BIN_TO_DATA ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${MM2_INSTALL_DATA_DIR})
file(RELATIVE_PATH MM2_BIN_TO_EXEC ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${MM2_INSTALL_EXEC_DIR})
configure_file(${CMAKE_CURRENT_LIST_DIR}/install/morutemorute2.sh.in ${CMAKE_BINARY_DIR}/install/morutemorute2 @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/install/morutemorute2 DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/install/morutemorute2.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# ---- The Debian package ------------------------------------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME morutemorute2)
set(CPACK_PACKAGE_VERSION 1.02)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small vertical shoot-'em-up with a rocket, monsters and bosses")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "A rocket ship in a 385 x 450 window: five stages with their waves and bosses, dialogue\n scenes between the captain and the pilot, an ending with a staff roll.")
set(CPACK_PACKAGE_CONTACT "morutemorute2 developers <developers@morutemorute2.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)  # Depends from the libraries the executable links
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
