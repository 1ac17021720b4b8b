# The Debian package: `cpack -G DEB` in a build folder (configure it with
# -DCMAKE_INSTALL_PREFIX=/usr for the Debian library folder) makes harborstead_<version>_<arch>.deb
# from the install rules. dpkg-shlibdeps (dpkg-dev) names the libraries the program and its module
# are linked with; the ones it opens by name at run time, the Qt plug-ins and the fonts it draws
# with are named here.

set(CPACK_PACKAGE_NAME harborstead)
set(CPACK_PACKAGE_VENDOR "Harborstead")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "System cleaner and health monitor for the Linux desktop")
set(CPACK_PACKAGE_DESCRIPTION "Harborstead frees storage space and watches the health of the machine it runs on.
It cleans caches, developer junk, local AI model stores and browser caches, uninstalls
applications with their leftovers, analyses disk use, finds large and duplicate files, shows
live system vitals with history, and keeps a ledger of the space it saved. Every cleaner passes
each candidate through one safety guard, and nothing is followed through a link or a mount.")
set(CPACK_PACKAGE_CONTACT "Harborstead developers")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Opened by name when first needed (sounds), so no linked library names it; Qt's
# image plug-ins for the pictures the disk lens previews; the fonts the screens are drawn with and
# their symbols.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libcanberra0, qt6-image-formats-plugins, fonts-inter, fonts-dejavu-core, fonts-material-design-icons-iconfont")
# The theme the icons are installed in (its own triggers refresh the icon cache), and Qt's Wayland
# client, without which the program runs through XWayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "hicolor-icon-theme, qt6-wayland")

include(CPack)
