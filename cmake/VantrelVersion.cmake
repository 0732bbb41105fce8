# The one version of the project, set by project(... VERSION ...) in the top CMakeLists.txt.
# Every program prints it with --version from the generated <VantrelVersion.h> (target
# vantrel_version); libzelq takes its SOVERSION and the package its Version from the same
# variables.
configure_file(${CMAKE_CURRENT_LIST_DIR}/VantrelVersion.h.in
               ${CMAKE_BINARY_DIR}/generated/version/VantrelVersion.h @ONLY)
add_library(vantrel_version INTERFACE)
target_include_directories(vantrel_version INTERFACE ${CMAKE_BINARY_DIR}/generated/version)
