# Install rules: the header, the library, pkg-config and a CMake package.
include(CMakePackageConfigHelpers)

install(FILES kalto.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(TARGETS kalto EXPORT kaltoTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(EXPORT kaltoTargets NAMESPACE kalto:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/kalto)

configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/kaltoConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/kaltoConfig.cmake
  INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/kalto)
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/kaltoConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/kaltoConfig.cmake ${CMAKE_CURRENT_BINARY_DIR}/kaltoConfigVersion.cmake
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/kalto)

# A static kalto is C++ and may pull in system libraries: an application that
# links it (even a C one) needs them on its link line, so they go into Libs.
get_property(KALTO_PC_LINK_LIBS GLOBAL PROPERTY KALTO_PC_LINK_LIBS)
if(KALTO_SHARED)
  set(KALTO_PC_LIBS "-lkalto")
else()
  # By its full name: a libkalto.so for Python may lie beside it, and -lkalto
  # would prefer that.
  set(KALTO_PC_LIBS "\${libdir}/libkalto.a ${KALTO_PC_LINK_LIBS} -lstdc++ -lm")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/kalto.pc.in ${CMAKE_CURRENT_BINARY_DIR}/kalto.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/kalto.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
