# Where `cmake --install` puts the desktop's files, under any prefix: the program and its preview
# module (src/CMakeLists.txt), the desktop entry, the icons in the hicolor theme and the AppStream
# metadata. Every destination is relative, so the program finds its module and a package made for
# /usr holds the same tree.

include(GNUInstallDirs)
set(HARBORSTEAD_DATA_FOLDER ${PROJECT_SOURCE_DIR}/data)

install(FILES ${HARBORSTEAD_DATA_FOLDER}/harborstead.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${HARBORSTEAD_DATA_FOLDER}/harborstead.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size IN LISTS HARBORSTEAD_ICON_SIZES)
  install(FILES ${HARBORSTEAD_ICON_FOLDER}/hicolor/${size}x${size}/apps/harborstead.png
      DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${HARBORSTEAD_ICON_SOURCE_FOLDER}/harborstead.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${HARBORSTEAD_ICON_SOURCE_FOLDER}/harborstead-symbolic.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/symbolic/apps)
