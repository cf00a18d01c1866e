# Installation: the module, the platform libraries, the public headers,
# a CMake package and a pkg-config file.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

get_property(qob_platform_targets GLOBAL PROPERTY QOB_INSTALL_TARGETS)
install(TARGETS qob_common ${qob_platform_targets}
  EXPORT qob_commonTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

foreach(dir interfaces frame check xml excel config)
  if(EXISTS ${PROJECT_SOURCE_DIR}/${dir})
    install(DIRECTORY ${PROJECT_SOURCE_DIR}/${dir}/
      DESTINATION include/qob_common/${dir}
      FILES_MATCHING PATTERN "*.h")
  endif()
endforeach()

install(EXPORT qob_commonTargets NAMESPACE qob_common::
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/qob_common)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/qob_commonConfig.cmake.in
  ${PROJECT_BINARY_DIR}/qob_commonConfig.cmake
  INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/qob_common)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/qob_commonConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/qob_commonConfig.cmake
  ${PROJECT_BINARY_DIR}/qob_commonConfigVersion.cmake
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/qob_common)
configure_file(${PROJECT_SOURCE_DIR}/cmake/qob_common.pc.in
  ${PROJECT_BINARY_DIR}/qob_common.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/qob_common.pc
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
