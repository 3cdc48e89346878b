# Where `cmake --install` and the packages put things, relative to the prefix.
#   Linux:   bin/  share/man/man1/  share/doc/<package>/ (README, references,
#            examples/)  lib/<package>/ (setup's graphical module)
#   Windows: the programs and the README at the top of the archive, the
#            references in docs/, the examples in examples/
set(VEXA_PACKAGE vexa-tools)
if(WIN32)
  set(VEXA_INSTALL_BINDIR .)
  set(VEXA_INSTALL_DOCDIR .)
  set(VEXA_INSTALL_REFDIR docs)
  set(VEXA_INSTALL_EXAMPLESDIR examples)
  set(VEXA_INSTALL_MODULEDIR .)
  set(VEXA_MODULE_DIR_FROM_BIN .)
else()
  include(GNUInstallDirs)
  set(VEXA_INSTALL_BINDIR ${CMAKE_INSTALL_BINDIR})
  set(VEXA_INSTALL_MANDIR ${CMAKE_INSTALL_MANDIR}/man1)
  set(VEXA_INSTALL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/${VEXA_PACKAGE})
  set(VEXA_INSTALL_REFDIR ${VEXA_INSTALL_DOCDIR})
  set(VEXA_INSTALL_EXAMPLESDIR ${VEXA_INSTALL_DOCDIR}/examples)
  # not the multiarch library folder: setup looks for its module at a fixed
  # place relative to its own folder (VEXA_MODULE_DIR in <vexa_version.h>)
  set(VEXA_INSTALL_MODULEDIR lib/${VEXA_PACKAGE})
  set(VEXA_MODULE_DIR_FROM_BIN ../${VEXA_INSTALL_MODULEDIR})
endif()
# Folders made by the install are rwxr-xr-x whatever the umask, as packages want.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
