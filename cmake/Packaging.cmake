# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian packages: `cpack -G DEB` in a build folder configured with -DCMAKE_INSTALL_PREFIX=/usr
# (scripts/package builds one with the distribution's flags and no tests) makes two packages from
# the install rules: harborstead_<version>_<arch>.deb, the program, and
# harborstead-media-previews_<version>_<arch>.deb, the optional module behind the disk lens's PDF
# and video previews (Qt PDF and Qt Multimedia with their codecs), which harborstead recommends.
# dpkg-shlibdeps (dpkg-dev) names the libraries each is linked with; the ones the program opens by
# name at run time, the Qt plug-ins, the fonts and the programs it starts are named here.

set(CPACK_PACKAGE_NAME harborstead)
set(CPACK_PACKAGE_VENDOR "Harborstead")
set(CPACK_PACKAGE_CONTACT "${HARBORSTEAD_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${HARBORSTEAD_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://harborstead.example")
# Stripped unless DEB_BUILD_OPTIONS says nostrip when cpack packs (read then, not at configure).
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/PackagingOptions.cmake)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL harborstead previews)
set(CPACK_COMPONENTS_GROUPING IGNORE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The Debian revision of debian/changelog, so both ways of packing name the same version.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/debian/changelog)
file(STRINGS ${PROJECT_SOURCE_DIR}/debian/changelog debian_changelog_top LIMIT_COUNT 1)
string(REGEX REPLACE "^[^(]*\\([^-]+-([^)]+)\\).*" "\\1" CPACK_DEBIAN_PACKAGE_RELEASE "${debian_changelog_top}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# The program. A description's lines stay within 80 columns.
set(CPACK_DEBIAN_HARBORSTEAD_PACKAGE_NAME harborstead)
set(CPACK_COMPONENT_HARBORSTEAD_DESCRIPTION "system cleaner and health monitor for the Linux desktop
Harborstead frees storage space and watches the health of the machine it
runs on. It cleans caches, developer junk, local AI model stores and
browser caches, uninstalls applications with their leftovers, analyses
disk use, finds large and duplicate files, shows live system vitals with
history, and keeps a ledger of the space it saved. Every cleaner passes
each candidate through one safety guard, and nothing is followed through
a link or a mount.")
# Opened by name when first needed (sounds), so no linked library names it; Qt's image plug-ins
# for the pictures the disk lens previews; the fonts the screens are drawn with and their symbols.
set(CPACK_DEBIAN_HARBORSTEAD_PACKAGE_DEPENDS
    "libcanberra0, qt6-image-formats-plugins, fonts-inter, fonts-dejavu-core, fonts-material-design-icons-iconfont")
# The PDF and video previews; pkexec, the uninstaller's only way to remove software; xdg-utils,
# which opens files and addresses; the icon theme the icons are installed in (its triggers
# refresh the icon cache); Qt's Wayland client, without which the program runs through XWayland.
set(CPACK_DEBIAN_HARBORSTEAD_PACKAGE_RECOMMENDS
    "harborstead-media-previews, pkexec, xdg-utils, hicolor-icon-theme, qt6-wayland")
# The package tools whose software the uninstaller lists and removes when they are there.
set(CPACK_DEBIAN_HARBORSTEAD_PACKAGE_SUGGESTS "flatpak, snapd")

# The preview module: of use only to this version of the program.
set(CPACK_DEBIAN_PREVIEWS_PACKAGE_NAME harborstead-media-previews)
set(CPACK_DEBIAN_PREVIEWS_PACKAGE_SECTION utils)
set(CPACK_COMPONENT_PREVIEWS_DESCRIPTION "PDF and video previews for Harborstead's disk lens
This module lets Harborstead's disk lens show the first page of a PDF
document and a frame of a video, through Qt PDF and Qt Multimedia.
Harborstead runs without it, and without these previews.")
set(CPACK_DEBIAN_PREVIEWS_PACKAGE_DEPENDS "harborstead (= ${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE})")

include(CPack)
