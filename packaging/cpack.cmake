# Debian packages of the two install components: "quillmere" (the game, its tool and
# content) and "quillmere-server" (the cloud-save server with its systemd unit).
#
#     cpack --config build/release/CPackConfig.cmake -B build/packages
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillmere)
set(CPACK_PACKAGE_VENDOR "the Quillmere team")
set(CPACK_PACKAGE_CONTACT "${QM_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# The install scripts see the prefix the package installs to, so that the metainfo names the
# screenshot where it will be.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
    GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game server)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps names the libraries the programs link (SDL2 and its companions, libcurl,
# SQLite, libpq, libsodium, ...); what is opened by path is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

set(CPACK_DEBIAN_GAME_PACKAGE_NAME quillmere)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "fonts-noto-cjk | fonts-wqy-microhei, fonts-noto-color-emoji")
set(CPACK_DEBIAN_GAME_PACKAGE_RECOMMENDS fonts-symbola)
set(CPACK_DEBIAN_GAME_DESCRIPTION "city strategy game with a Chinese interface
Quillmere is a single-player, real-time city-management game. The player
governs a small medieval city that advances one day every few seconds:
building on limited land, feeding its people, storing what the seasons yield,
trading on a moving market, raising an army, recruiting heroes and sending
expeditions that end in an automatic battle.
.
The package holds the game, its content and quillmere-tool, which checks the
content and inspects saved cities.")

set(CPACK_DEBIAN_SERVER_PACKAGE_NAME quillmere-server)
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION net)
set(CPACK_DEBIAN_SERVER_PACKAGE_DEPENDS adduser)
set(CPACK_DEBIAN_SERVER_DESCRIPTION "cloud-save server for the Quillmere game
quillmere-server keeps the players' accounts and their cities' cloud saves and
answers the game over HTTP, on SQLite or PostgreSQL.
.
The package runs it as a systemd service under its own user, on loopback port
8090, with its database in /var/lib/quillmere-server.")
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA
    ${CMAKE_CURRENT_LIST_DIR}/debian/server/postinst ${CMAKE_CURRENT_LIST_DIR}/debian/server/prerm
    ${CMAKE_CURRENT_LIST_DIR}/debian/server/postrm)
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
