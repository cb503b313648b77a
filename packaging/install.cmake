# What `cmake --install` puts beside the program (bin/ comes from src/app/), and the .deb built
# from the same rules by `cpack` in the build folder.
include(GNUInstallDirs)

set(MEMOVANE_APP_ID org.memovane.memovane)
set(packaging ${CMAKE_CURRENT_LIST_DIR})
set(icons ${CMAKE_CURRENT_LIST_DIR}/../resources/icons)

# The entry in every language of the program, from its translations.
set(MEMOVANE_TS_FILES ${CMAKE_CURRENT_LIST_DIR}/../translations/memovane_de.ts
                      ${CMAKE_CURRENT_LIST_DIR}/../translations/memovane_fr.ts)
set(desktop_entry ${CMAKE_CURRENT_BINARY_DIR}/packaging/${MEMOVANE_APP_ID}.desktop)
add_custom_command(OUTPUT ${desktop_entry}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/packaging
  COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${packaging}/${MEMOVANE_APP_ID}.desktop -DOUTPUT=${desktop_entry}
          "-DTS_FILES=${MEMOVANE_TS_FILES}" -P ${packaging}/desktop-entry.cmake
  DEPENDS ${packaging}/${MEMOVANE_APP_ID}.desktop ${packaging}/desktop-entry.cmake ${MEMOVANE_TS_FILES}
  VERBATIM)
add_custom_target(memovane_desktop_entry ALL DEPENDS ${desktop_entry})
install(FILES ${desktop_entry} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${packaging}/${MEMOVANE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${icons}/memovane.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 22 24 32 48 64 128 256)
  install(FILES ${icons}/hicolor/${size}/memovane.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME memovane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "sticky notes that float above other windows")
# Lines of the .deb's description stay under 80 columns.
set(CPACK_PACKAGE_DESCRIPTION
    "A small bar with 20 numbered buttons opens notes in windows without a
title bar that stay above other windows. Notes can be coloured, sized,
dragged anywhere and saved with one of four importance levels; deleted
notes go to an archive from which they can be recovered. The notes are
plain text files.")
set(MEMOVANE_PACKAGE_CONTACT "Memovane maintainers <maintainers@memovane.invalid>"
    CACHE STRING "Maintainer named in the .deb")
set(CPACK_PACKAGE_CONTACT ${MEMOVANE_PACKAGE_CONTACT})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# xdg-open hands a note to the mail program; Qt's own translations name the message boxes' buttons.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, qt6-translations-l10n")
include(CPack)

# The manual page and the package's documents, compressed as Debian's policy asks (man reads either).
set(MEMOVANE_GZIPPED "")
foreach(doc memovane.1 changelog)
  set(gz ${CMAKE_CURRENT_BINARY_DIR}/packaging/${doc}.gz)
  add_custom_command(OUTPUT ${gz}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/packaging
    COMMAND sh -c "gzip -9 -n -c \"$0\" >\"$1\"" ${packaging}/${doc} ${gz}
    DEPENDS ${packaging}/${doc}
    VERBATIM)
  list(APPEND MEMOVANE_GZIPPED ${gz})
endforeach()
add_custom_target(memovane_docs ALL DEPENDS ${MEMOVANE_GZIPPED})
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/packaging/memovane.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${packaging}/copyright ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
