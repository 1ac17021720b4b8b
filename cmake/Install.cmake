# SPDX-License-Identifier: GPL-3.0-or-later
# Where `cmake --install` puts the desktop's files, under any prefix: the program, the desktop
# entry, the icons in the hicolor theme, the AppStream metadata, the manual page and the
# documentation a Debian package carries (copyright, changelog), in the component `harborstead`;
# the preview module (src/CMakeLists.txt) in the component `previews`, a package of its own.
# Every destination is relative, so the program finds its module and a package made for /usr
# holds the same tree. Every file the desktop looks up by name carries the one reverse-DNS id.

include(GNUInstallDirs)
set(HARBORSTEAD_DATA_FOLDER ${PROJECT_SOURCE_DIR}/data)
set(HARBORSTEAD_DESKTOP_ID org.harborstead.Harborstead)
set(HARBORSTEAD_MAINTAINER "Harborstead developers <maintainers@harborstead.example>")

install(FILES ${HARBORSTEAD_DATA_FOLDER}/${HARBORSTEAD_DESKTOP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT harborstead)
install(FILES ${HARBORSTEAD_DATA_FOLDER}/${HARBORSTEAD_DESKTOP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT harborstead)
foreach(size IN LISTS HARBORSTEAD_ICON_SIZES)
  install(FILES ${HARBORSTEAD_ICON_FOLDER}/hicolor/${size}x${size}/apps/harborstead.png
      DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
      RENAME ${HARBORSTEAD_DESKTOP_ID}.png COMPONENT harborstead)
endforeach()
install(FILES ${HARBORSTEAD_ICON_SOURCE_FOLDER}/harborstead.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
    RENAME ${HARBORSTEAD_DESKTOP_ID}.svg COMPONENT harborstead)
install(FILES ${HARBORSTEAD_ICON_SOURCE_FOLDER}/harborstead-symbolic.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/symbolic/apps
    RENAME ${HARBORSTEAD_DESKTOP_ID}-symbolic.svg COMPONENT harborstead)

# The manual page, and for cpack's packages the changelogs a package built from debian/ carries
# (the release notes NEWS as changelog.gz, debian/changelog as changelog.Debian.gz), compressed as
# Debian's policy asks (gzip -9n: no name, no time stamp).
set(HARBORSTEAD_DOC_BUILD_FOLDER ${PROJECT_BINARY_DIR}/doc)
set(HARBORSTEAD_DOC_FILES)
foreach(document "${HARBORSTEAD_DATA_FOLDER}/harborstead.1|harborstead.1.gz"
                 "${PROJECT_SOURCE_DIR}/NEWS|changelog.gz"
                 "${PROJECT_SOURCE_DIR}/debian/changelog|changelog.Debian.gz")
  string(REPLACE "|" ";" document "${document}")
  list(GET document 0 input)
  list(GET document 1 output)
  add_custom_command(OUTPUT ${HARBORSTEAD_DOC_BUILD_FOLDER}/${output}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${HARBORSTEAD_DOC_BUILD_FOLDER}
      COMMAND gzip -9n -c ${input} > ${HARBORSTEAD_DOC_BUILD_FOLDER}/${output}
      DEPENDS ${input}
      VERBATIM)
  list(APPEND HARBORSTEAD_DOC_FILES ${HARBORSTEAD_DOC_BUILD_FOLDER}/${output})
endforeach()
add_custom_target(harborstead_documents ALL DEPENDS ${HARBORSTEAD_DOC_FILES})
install(FILES ${HARBORSTEAD_DOC_BUILD_FOLDER}/harborstead.1.gz
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT harborstead)
# What only a Debian package carries: each package's copyright and changelog (Debian's policy 12.5
# and 12.7) and what lintian reports about the program that is meant so, with the reason (the
# files of debian/). Installed with their package's component alone (cpack's packages): a plain
# `cmake --install --prefix ~/.local` leaves them out of the user's prefix.
install(FILES ${PROJECT_SOURCE_DIR}/debian/harborstead.lintian-overrides
    DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME harborstead
    COMPONENT harborstead EXCLUDE_FROM_ALL)
foreach(component harborstead previews)
  if(component STREQUAL "previews")
    set(package harborstead-media-previews)
  else()
    set(package harborstead)
  endif()
  install(FILES ${PROJECT_SOURCE_DIR}/debian/copyright ${HARBORSTEAD_DOC_BUILD_FOLDER}/changelog.gz
                ${HARBORSTEAD_DOC_BUILD_FOLDER}/changelog.Debian.gz
      DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component} EXCLUDE_FROM_ALL)
endforeach()
