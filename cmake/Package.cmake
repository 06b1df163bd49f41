# The Debian package (scripts/package runs cpack): everything `cmake --install`
# puts under /usr, with its dependencies computed from the programs by
# dpkg-shlibdeps. The desktop entry, file type and icon databases are brought
# up to date by the triggers of desktop-file-utils, shared-mime-info and the
# icon theme cache, which watch the folders these files go to, so the package
# needs no scripts of its own.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zorvil)
set(CPACK_PACKAGE_VENDOR Vesk)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${ZORVIL_MAINTAINER}")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ZORVIL_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${ZORVIL_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "map editor for Cindral 1 and Cindral 2")
# The extended description below the summary: lines of at most 80 characters
# (CPack indents them and puts the summary first).
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Zorvil edits the isometric hex-grid maps of the role-playing games Cindral 1
and Cindral 2. It reads the game's own archives, lists, prototypes, sprites,
palette and texts, shows a map with its tiles, objects, blockers, hex grid
and mini map, and saves it in the game's format, byte for byte unchanged
where nothing was edited.
.
The package also holds zorvil-tool, which inspects archives, sprites and
maps, compares maps as text and renders them to pictures, and a small demo
game made by the editor's own code (zorvil --demo).")
include(CPack)
