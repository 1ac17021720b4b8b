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

# The manual page and the Debian changelog (made from NEWS, the release notes the metadata's
# releases show too), compressed as Debian's policy asks (gzip -9n: no name, no time stamp).
set(HARBORSTEAD_DOC_BUILD_FOLDER ${PROJECT_BINARY_DIR}/doc)
add_custom_command(OUTPUT ${HARBORSTEAD_DOC_BUILD_FOLDER}/harborstead.1.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${HARBORSTEAD_DOC_BUILD_FOLDER}
    COMMAND gzip -9n -c ${HARBORSTEAD_DATA_FOLDER}/harborstead.1 > ${HARBORSTEAD_DOC_BUILD_FOLDER}/harborstead.1.gz
    DEPENDS ${HARBORSTEAD_DATA_FOLDER}/harborstead.1
    VERBATIM)
add_custom_command(OUTPUT ${HARBORSTEAD_DOC_BUILD_FOLDER}/changelog.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${HARBORSTEAD_DOC_BUILD_FOLDER}
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/changelog-from-news ${PROJECT_SOURCE_DIR}/NEWS ${HARBORSTEAD_MAINTAINER}
            | gzip -9n > ${HARBORSTEAD_DOC_BUILD_FOLDER}/changelog.gz
    DEPENDS ${PROJECT_SOURCE_DIR}/NEWS ${PROJECT_SOURCE_DIR}/scripts/changelog-from-news
    VERBATIM)
add_custom_target(harborstead_documents ALL
    DEPENDS ${HARBORSTEAD_DOC_BUILD_FOLDER}/harborstead.1.gz ${HARBORSTEAD_DOC_BUILD_FOLDER}/changelog.gz)
install(FILES ${HARBORSTEAD_DOC_BUILD_FOLDER}/harborstead.1.gz
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT harborstead)
# What lintian reports about the program that is meant so, with the reason (data/).
install(FILES ${HARBORSTEAD_DATA_FOLDER}/harborstead.lintian-overrides
    DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME harborstead COMPONENT harborstead)
# Each package carries its own copyright and changelog (Debian's policy 12.5 and 12.7).
foreach(component harborstead previews)
  if(component STREQUAL "previews")
    set(package harborstead-media-previews)
  else()
    set(package harborstead)
  endif()
  install(FILES ${HARBORSTEAD_DATA_FOLDER}/copyright ${HARBORSTEAD_DOC_BUILD_FOLDER}/changelog.gz
      DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
endforeach()
