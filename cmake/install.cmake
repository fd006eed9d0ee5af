# What `cmake --install` puts under CMAKE_INSTALL_PREFIX, and the Debian
# package that installs the same.
include(GNUInstallDirs)

foreach(program orc32 orcdump orcrun orcls)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

# Manual pages and the changelog go out compressed, as Debian's policy asks;
# gzip -n keeps the name and time out of them, so the bytes depend on the
# text alone.
find_program(ORC_GZIP gzip REQUIRED)
file(GLOB ORC_MAN_PAGES ${CMAKE_SOURCE_DIR}/docs/man/*.1)
set(ORC_COMPRESSED_DOCS "")
foreach(text ${ORC_MAN_PAGES} ${CMAKE_SOURCE_DIR}/cmake/changelog)
  get_filename_component(name ${text} NAME)
  set(compressed ${CMAKE_BINARY_DIR}/compressed/${name}.gz)
  add_custom_command(OUTPUT ${compressed}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/compressed
                     COMMAND ${ORC_GZIP} -9nc ${text} > ${compressed}
                     DEPENDS ${text} VERBATIM)
  list(APPEND ORC_COMPRESSED_DOCS ${compressed})
endforeach()
add_custom_target(compressed_docs ALL DEPENDS ${ORC_COMPRESSED_DOCS})
foreach(page ${ORC_MAN_PAGES})
  get_filename_component(name ${page} NAME)
  install(FILES ${CMAKE_BINARY_DIR}/compressed/${name}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
file(GLOB ORC_DOCS ${CMAKE_SOURCE_DIR}/docs/*.md)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${ORC_DOCS} ${CMAKE_SOURCE_DIR}/cmake/copyright
              ${CMAKE_BINARY_DIR}/compressed/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_SOURCE_DIR}/cmake/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME orc32)
# bash-completion loads a command's completion from a file of its name.
foreach(program orc32 orcdump orcrun)
  install(FILES ${CMAKE_SOURCE_DIR}/tools/completion/orc32.bash
          DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME ${program})
endforeach()

# The CMake package: find_package(Orc32) gives orc32_add_macros().
include(CMakePackageConfigHelpers)
set(ORC32_PACKAGE_DIR ${CMAKE_INSTALL_DATADIR}/cmake/Orc32)
configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/Orc32Config.cmake.in
                              ${CMAKE_BINARY_DIR}/cmake/Orc32Config.cmake
                              INSTALL_DESTINATION ${ORC32_PACKAGE_DIR}
                              PATH_VARS CMAKE_INSTALL_BINDIR)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/cmake/Orc32ConfigVersion.cmake
                                 VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/cmake/Orc32Config.cmake ${CMAKE_BINARY_DIR}/cmake/Orc32ConfigVersion.cmake
              ${CMAKE_SOURCE_DIR}/cmake/Orc32Macros.cmake
        DESTINATION ${ORC32_PACKAGE_DIR})

set(CPACK_PACKAGE_NAME orc32)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Compiler for Ormal, the macro language of the KVE text editor")
# The long description; the summary above is its first line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "orc32 compiles Ormal macro sources (.s, .si) into the compiled macro files
(.mac) the editor loads, and user-interface sources (.ui) into the
editor's key assignments, menus, help and settings, burned into the editor
or written beside it. It fits into make, ninja and CMake builds (output and
include folders, dependency files, gcc and JSON diagnostics, a CMake
package).
.
orcdump lists a compiled macro file; orcrun runs one outside the editor
with simulated commands.")
set(ORC_MAINTAINER "orc32 maintainers <maintainers@users.noreply.c-seed-1ccb96de.example>"
    CACHE STRING "The Maintainer field of the Debian package")
set(CPACK_PACKAGE_CONTACT "${ORC_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ORC_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Depends as dpkg-shlibdeps finds them in the programs, with versions.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
