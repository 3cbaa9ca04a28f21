# The installation as dravo finds it: <prefix>/bin with the programs and the libraries beside
# them, and the conf/, log/ and run/ directories of the installation. The log and run
# directories are written by the administrator who runs dravo, never by everybody.
#
# DRAVO_SYSTEM_LINKS (the Debian package): also /usr/bin/dravo, the man page and the bash
# completion in the system's own directories.

set(dravo_shipped_programs dravo kadlib platform dravo-emu dravo-exporter dravo-evtd dravo-sim)
foreach(program ${dravo_shipped_programs})
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION bin LIBRARY DESTINATION bin)
  endif()
endforeach()

set(dravo_empty_dir ${CMAKE_BINARY_DIR}/install-empty)
file(MAKE_DIRECTORY ${dravo_empty_dir})
install(DIRECTORY ${dravo_empty_dir}/ DESTINATION conf
        DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                              WORLD_READ WORLD_EXECUTE)
foreach(dir log run)
  install(DIRECTORY ${dravo_empty_dir}/ DESTINATION ${dir}
          DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE)
endforeach()

if(CMAKE_CROSSCOMPILING)
  # The Windows installation names itself in the registry: install.cmd beside bin\.
  install(FILES ${CMAKE_SOURCE_DIR}/cmake/windows/install.cmd
                ${CMAKE_SOURCE_DIR}/cmake/windows/uninstall.cmd
          DESTINATION .)
else()
  install(FILES ${CMAKE_BINARY_DIR}/share/man/man1/dravo.1 DESTINATION share/man/man1)
  install(FILES ${CMAKE_BINARY_DIR}/share/bash-completion/completions/dravo
          DESTINATION share/bash-completion/completions)
endif()

option(DRAVO_SYSTEM_LINKS "Install /usr/bin/dravo, the man page and the completion system-wide" OFF)
if(DRAVO_SYSTEM_LINKS AND NOT CMAKE_CROSSCOMPILING)
  set(dravo_link ${CMAKE_BINARY_DIR}/install-links/dravo)
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/install-links)
  file(CREATE_LINK ${CMAKE_INSTALL_PREFIX}/bin/dravo ${dravo_link} SYMBOLIC)
  install(FILES ${dravo_link} DESTINATION /usr/bin)
  install(FILES ${CMAKE_BINARY_DIR}/share/man/man1/dravo.1 DESTINATION /usr/share/man/man1)
  install(FILES ${CMAKE_BINARY_DIR}/share/bash-completion/completions/dravo
          DESTINATION /usr/share/bash-completion/completions)
endif()
