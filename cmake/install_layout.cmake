# What `cmake --install` puts under the prefix. The programs keep the layout
# of the build's program folder in lib/tollimar/ (the program reads its
# plugin and shipped files from its own folder); bin/ holds links to the two
# programs a person starts. Nothing is written to lib/tollimar/ at run time:
# a read-only program folder sends the program's writes to the data folder.
include(GNUInstallDirs)

set(TOLLIMAR_INSTALL_PROGRAM_DIR ${CMAKE_INSTALL_LIBDIR}/tollimar)

install(TARGETS tollimar tollimar-cli tollmux-host
        RUNTIME DESTINATION ${TOLLIMAR_INSTALL_PROGRAM_DIR})
install(TARGETS tollmux
        LIBRARY DESTINATION ${TOLLIMAR_INSTALL_PROGRAM_DIR})
install(TARGETS tollimar_converter
        LIBRARY DESTINATION ${TOLLIMAR_INSTALL_PROGRAM_DIR}/LibAV)
if(EXISTS ${CMAKE_SOURCE_DIR}/resources/program)
  # Files the program reads from its own folder (animations and the like).
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/program/
          DESTINATION ${TOLLIMAR_INSTALL_PROGRAM_DIR})
endif()

foreach(_program tollimar tollimar-cli)
  install(CODE "
    set(_bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    file(MAKE_DIRECTORY \"\${_bin}\")
    file(CREATE_LINK \"../${TOLLIMAR_INSTALL_PROGRAM_DIR}/${_program}\" \"\${_bin}/${_program}\" SYMBOLIC)
    message(STATUS \"Installing: \${_bin}/${_program}\")")
endforeach()

install(FILES ${CMAKE_SOURCE_DIR}/packaging/tollimar.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/resources/skin/logo.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME tollimar.svg)
