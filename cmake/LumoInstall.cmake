# What `cmake --install` puts where (GNUInstallDirs, XDG): the program in bin, its data files
# (release notes; language packs dropped in beside them are found there too) in
# share/Rzmyzg/LUMOedit, the desktop entry in share/applications and the icon in the hicolor
# theme. The program draws its pictures itself and has none on disk.
install(TARGETS lumoedit RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/src/WHATSNEW.HTML DESTINATION ${LUMO_INSTALL_DATA_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lumoedit.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lumoedit.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/icons/${size}/lumoedit.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
