# What `cmake --install` puts where (the folders are in install-dirs.cmake),
# and the packages CPack makes of it:
#   Linux:   cpack -G DEB   vexa-tools_<version>_<arch>.deb (and, when setup's
#                           graphical module is built, vexa-tools-gtk_...deb)
#   Windows: cpack -G ZIP   vexa-tools-<version>-win32.zip
# Included at the end of the top CMakeLists.txt, when every target exists.

# --- the programs
foreach(program zorvex m3dview setup setupcheck)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${VEXA_INSTALL_BINDIR} COMPONENT tools)
  endif()
endforeach()

# setup's graphical module: a package of its own on Debian, so that only
# those who want the window pull GTK in (the tools recommend it)
if(TARGET setup-gtk)
  install(TARGETS setup-gtk LIBRARY DESTINATION ${VEXA_INSTALL_MODULEDIR} COMPONENT gtk)
endif()

# --- the documents and the examples
install(FILES README.md DESTINATION ${VEXA_INSTALL_DOCDIR} COMPONENT tools)
install(FILES installer/docs/scripting.md DESTINATION ${VEXA_INSTALL_REFDIR} COMPONENT tools)
if(EXISTS ${PROJECT_SOURCE_DIR}/converter/docs/formats.md)
  install(FILES converter/docs/formats.md DESTINATION ${VEXA_INSTALL_REFDIR} COMPONENT tools)
endif()
# plain documents: nothing in them is run from there (setup runs the
# example's postinstall.sh through sh)
install(DIRECTORY examples/ DESTINATION ${VEXA_INSTALL_EXAMPLESDIR} COMPONENT tools
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

# --- the manual pages (not in the Windows archive), with the version filled
# in and compressed as Debian wants them (gzip -n: no name or time stamp, so
# the same page gives the same bytes)
set(VEXA_MAN_PAGES "")
foreach(program zorvex m3dview setup setupcheck)
  if(TARGET ${program})
    list(APPEND VEXA_MAN_PAGES ${program})
  endif()
endforeach()
set(VEXA_MAN_BUILD_DIR ${PROJECT_BINARY_DIR}/man)
if(NOT WIN32)
  find_program(VEXA_GZIP gzip)
  foreach(page ${VEXA_MAN_PAGES})
    configure_file(man/${page}.1 ${VEXA_MAN_BUILD_DIR}/${page}.1 @ONLY)
    if(VEXA_GZIP)
      execute_process(COMMAND ${VEXA_GZIP} -9 -n -c ${VEXA_MAN_BUILD_DIR}/${page}.1
                      OUTPUT_FILE ${VEXA_MAN_BUILD_DIR}/${page}.1.gz COMMAND_ERROR_IS_FATAL ANY)
      install(FILES ${VEXA_MAN_BUILD_DIR}/${page}.1.gz DESTINATION ${VEXA_INSTALL_MANDIR} COMPONENT tools)
    else()
      install(FILES ${VEXA_MAN_BUILD_DIR}/${page}.1 DESTINATION ${VEXA_INSTALL_MANDIR} COMPONENT tools)
    endif()
  endforeach()
endif()

# --- Debian's copyright and changelog for each package
file(STRINGS packaging/changelog changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^${VEXA_PACKAGE} \\(${PROJECT_VERSION}\\) ")
  message(WARNING "packaging/changelog does not start with version ${PROJECT_VERSION} of the project: "
                  "add an entry for it")
endif()
if(WIN32)
  install(FILES packaging/copyright DESTINATION ${VEXA_INSTALL_DOCDIR} RENAME copyright.txt COMPONENT tools)
else()
  if(VEXA_GZIP)
    execute_process(COMMAND ${VEXA_GZIP} -9 -n -c ${PROJECT_SOURCE_DIR}/packaging/changelog
                    OUTPUT_FILE ${PROJECT_BINARY_DIR}/changelog.gz COMMAND_ERROR_IS_FATAL ANY)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS packaging/changelog)
  endif()
  set(vexa_doc_components tools)
  if(TARGET setup-gtk)
    list(APPEND vexa_doc_components gtk)
  endif()
  # what lintian is told to accept, with the reasons
  install(FILES packaging/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides
          RENAME ${VEXA_PACKAGE} COMPONENT tools)
  foreach(component ${vexa_doc_components})
    set(docdir ${VEXA_INSTALL_DOCDIR})
    if(component STREQUAL "gtk")
      set(docdir ${CMAKE_INSTALL_DATAROOTDIR}/doc/${VEXA_PACKAGE}-gtk)
    endif()
    install(FILES packaging/copyright DESTINATION ${docdir} COMPONENT ${component})
    if(VEXA_GZIP)
      install(FILES ${PROJECT_BINARY_DIR}/changelog.gz DESTINATION ${docdir} COMPONENT ${component})
    endif()
  endforeach()
endif()

# --- CPack
set(CPACK_PACKAGE_NAME ${VEXA_PACKAGE})
set(CPACK_PACKAGE_VENDOR "Maroveth")
set(CPACK_PACKAGE_CONTACT "Vexa tools maintainers <vexa-tools@maroveth.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Vexa authoring and delivery tools")
set(CPACK_STRIP_FILES ON)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME win32)
else()
  set(CPACK_GENERATOR DEB)
endif()

# Debian: one package per component, named <name>_<version>_<arch>.deb, the
# architecture dpkg gives, the libraries' packages found by dpkg-shlibdeps
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL tools)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME ${VEXA_PACKAGE})
set(vexa_viewer_text "")
if(TARGET m3dview)
  set(vexa_viewer_text "\nm3dview draws a converted mesh file as a picture, or checks it.")
endif()
set(CPACK_COMPONENT_TOOLS_DESCRIPTION
"zorvex converts a 3D Studio project and scene (.prj, .3ds) into the Vexa
platform's text mesh file (.m3d) and collision boxes file (.box), cleaning
the meshes on the way.${vexa_viewer_text}
.
setup is the script-driven installer of Vexa products (setup.ini and its
language files); on a server or in a terminal it asks its questions on the
terminal or takes them from an answers file. setupcheck checks an installer
script before it ships.
.
The scripting reference and examples of a scene and of an installer are
in /usr/share/doc/vexa-tools.")
if(TARGET setup-gtk)
  list(APPEND CPACK_COMPONENTS_ALL gtk)
  set(CPACK_DEBIAN_GTK_PACKAGE_NAME ${VEXA_PACKAGE}-gtk)
  set(CPACK_DEBIAN_GTK_PACKAGE_DEPENDS "${VEXA_PACKAGE} (= ${PROJECT_VERSION})")
  set(CPACK_DEBIAN_GTK_PACKAGE_SECTION x11)
  set(CPACK_COMPONENT_GTK_DESCRIPTION
"The GTK 3 module with which setup asks its questions in windows on a Linux
desktop. Without it setup works on the terminal or from an answers file.")
  # recommended, not required: a server installs the tools without a desktop
  set(CPACK_DEBIAN_TOOLS_PACKAGE_RECOMMENDS "${VEXA_PACKAGE}-gtk (= ${PROJECT_VERSION})")
endif()

include(CPack)
