# What cmake --install puts under the prefix: the programs in bin/, and, for the desktop program,
# its desktop entry, icon and catalogue entry where the desktop looks for them, the programs'
# manual pages, and in share/doc/tranzel the README (with the pictures it shows) and the example
# netlists. Included by the top CMakeLists.txt once the programs are defined.
include(GNUInstallDirs)

# The desktop entry's id, which also names the icon and the catalogue entry.
set(TRANZEL_APP_ID io.github.tranzelsim.Tranzel)
# The date of the sources as ISO 8601 (yyyy-mm-dd), for the catalogue's release and the manual
# pages.
string(REGEX REPLACE "^([0-9][0-9])/([0-9][0-9])/([0-9][0-9][0-9][0-9])$" "\\3-\\2-\\1"
  TRANZEL_SOURCE_DATE "${TRANZEL_BUILD_DATE}")

install(TARGETS tranzel-batch RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
set(manual_pages tranzel-batch)
if(BUILD_GUI)
  install(TARGETS tranzel tranzel-plot RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  list(APPEND manual_pages tranzel tranzel-plot)
  configure_file(packaging/${TRANZEL_APP_ID}.metainfo.xml.in
    ${CMAKE_BINARY_DIR}/generated/${TRANZEL_APP_ID}.metainfo.xml @ONLY)
  install(FILES packaging/${TRANZEL_APP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES packaging/${TRANZEL_APP_ID}.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  install(FILES ${CMAKE_BINARY_DIR}/generated/${TRANZEL_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()
foreach(page ${manual_pages})
  configure_file(packaging/man/${page}.1.in ${CMAKE_BINARY_DIR}/generated/man/${page}.1 @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/generated/man/${page}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

# The package's documentation under the package's name (CMAKE_INSTALL_DOCDIR would take the
# project's, Tranzel): the README, the pictures it shows, beside it as it names them, and the
# netlists to open.
set(TRANZEL_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/tranzel)
install(FILES README.md DESTINATION ${TRANZEL_DOC_DIR})
file(GLOB readme_pictures ${CMAKE_SOURCE_DIR}/docs/*.png)
install(FILES ${readme_pictures} DESTINATION ${TRANZEL_DOC_DIR}/docs)
file(GLOB example_netlists ${CMAKE_SOURCE_DIR}/examples/*.net)
install(FILES ${example_netlists} DESTINATION ${TRANZEL_DOC_DIR}/examples)
