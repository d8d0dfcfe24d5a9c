# What `cmake --install` puts in place and what CPack packs into a .deb:
#   bin/zapper                                  the game
#   share/zapper/content/                       its scenes, templates, sounds, textures
#   share/applications/zapper.desktop           the menu entry
#   share/icons/hicolor/scalable/apps/zapper.svg
# The installed game finds its content from where it is itself
# (../share/zapper/content; DefaultContentRoot), whatever the prefix.
include(GNUInstallDirs)
# Installing and packing take the game as built: they do not build every
# target (tests, benchmarks) first. Build `zapper` before them.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

install(TARGETS zapper RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The scripts that draw the textures and write the canvas template are for
# developers; the game reads only what they made.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/
        DESTINATION ${CMAKE_INSTALL_DATADIR}/zapper/content
        PATTERN "*.py" EXCLUDE
        PATTERN "generators" EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/zapper.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/zapper.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zapper)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Zapper developers <zapper@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "First-person game: ride through rooms of TV-headed robots with a remote")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# Debian 12's names for what the game links and loads at run time: stated,
# so packing needs no dpkg-dev. SDL2 and OpenAL are not linked but opened by
# soname when a window or the sound starts; a dependency still, since a
# player's window needs them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libc6, libstdc++6, libgcc-s1, libsdl2-2.0-0, libepoxy0, libopenal1, libbullet3.24, \
libsqlite3-0, libgl1-mesa-dri, libegl1, fonts-dejavu-core")
include(CPack)
