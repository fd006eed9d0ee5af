# What `cmake --install` puts under CMAKE_INSTALL_PREFIX, and the Debian
# package that installs the same.
include(GNUInstallDirs)

foreach(program orc32 orcdump orcrun)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

file(GLOB ORC_MAN_PAGES ${CMAKE_SOURCE_DIR}/docs/man/*.1)
install(FILES ${ORC_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
file(GLOB ORC_DOCS ${CMAKE_SOURCE_DIR}/docs/*.md)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${ORC_DOCS} DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_SOURCE_DIR}/tools/completion/orc32.bash
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME orc32)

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
set(CPACK_PACKAGE_CONTACT "orc32 developers <orc32@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
