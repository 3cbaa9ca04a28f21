# Packages: a Debian package that installs under /opt/velmora (configure with
# -DCMAKE_INSTALL_PREFIX=/opt/velmora -DDRAVO_SYSTEM_LINKS=ON, then `cpack -G DEB`), and a ZIP
# of the Windows installation with its install script (the MinGW build, `cpack -G ZIP`).
set(CPACK_PACKAGE_NAME dravo)
set(CPACK_PACKAGE_VENDOR "Zentrovy")
set(CPACK_PACKAGE_CONTACT "dravo maintainers <dravo@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Manage Velmora RAID controllers, their disks and virtual disks")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_STRIP_FILES ON)

if(CMAKE_CROSSCOMPILING)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME win64)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_SET_DESTDIR ON)
  set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION admin)
  # The dependencies are what the binaries link, as dpkg-shlibdeps reads them; our own
  # libraries are in the package beside the programs.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_INSTALL_PREFIX}/bin)
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
  set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_SOURCE_DIR}/cmake/debian/postrm)
endif()
include(CPack)
