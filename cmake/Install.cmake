# `cmake --install`: the program, its translations and a desktop entry. The program reads
# ./language and ./translations relative to its working directory, so the desktop entry starts
# it in the data folder that holds both.
include(GNUInstallDirs)
set(FOTAVIX_INSTALL_DATADIR ${CMAKE_INSTALL_FULL_DATADIR}/fotavix)

install(TARGETS fotavix RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_BINARY_DIR}/language/ DESTINATION ${FOTAVIX_INSTALL_DATADIR}/language
        FILES_MATCHING PATTERN "*.qm")
install(DIRECTORY ${CMAKE_BINARY_DIR}/translations/ DESTINATION ${FOTAVIX_INSTALL_DATADIR}/translations
        FILES_MATCHING PATTERN "*.qm")
configure_file(${CMAKE_SOURCE_DIR}/packaging/fotavix.desktop.in ${CMAKE_BINARY_DIR}/fotavix.desktop @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/fotavix.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
