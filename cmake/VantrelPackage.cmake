# The Debian package: `cpack -G DEB` in a configured and built tree makes
# vantrel_<project version>_<architecture>.deb from the install rules (scripts/package.sh builds
# one in Release mode). Its dependencies are read from the programs by dpkg-shlibdeps.
set(VANTREL_MAINTAINER "Vantrel maintainers <maintainers@users.noreply.c-seed-59ed57f6.example>"
    CACHE STRING "The package's Maintainer field")
# No Homepage field unless a distributor names a real one: a placeholder would send users to
# a site that is not there.
set(VANTREL_HOMEPAGE "" CACHE STRING "The package's Homepage field; empty for none")
set(VANTREL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/vantrel)

# What Debian asks of every package beside its programs: the copyright and a changelog,
# compressed without name or time stamp.
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in
               ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
find_program(VANTREL_GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz
                   COMMAND ${VANTREL_GZIP} -9n -c ${CMAKE_BINARY_DIR}/packaging/changelog
                           > ${CMAKE_BINARY_DIR}/packaging/changelog.gz
                   DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog)
add_custom_target(package_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright
              ${CMAKE_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${VANTREL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vantrel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Qerano)
set(CPACK_PACKAGE_CONTACT ${VANTREL_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "animate change-ringing methods as a braid of coloured bands")
file(READ ${PROJECT_SOURCE_DIR}/packaging/description CPACK_PACKAGE_DESCRIPTION)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Only the programs and their data: the header and the libzelq.so link for building against
# the library (component Development) are left to `cmake --install`.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};Unspecified;/")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT) # vantrel_1.6.0_amd64.deb
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${VANTREL_MAINTAINER})
# An example domain (RFC 2606), as an older build tree may still hold in its cache, names no
# real site either.
if(VANTREL_HOMEPAGE AND NOT VANTREL_HOMEPAGE MATCHES "\\.example([./:]|$)")
    set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${VANTREL_HOMEPAGE})
endif()
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libzelq is a public shared library: a shlibs file and the ldconfig trigger come with it. The
# trigger runs ldconfig once after dpkg is done, so the package needs no maintainer scripts.
# CPack 3.25 would write a postinst and a postrm calling ldconfig themselves, unless the control
# extras name files of those names; named but absent, they keep it from writing them and add
# nothing (the package test checks that neither is in the package).
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/packaging/triggers
    ${CMAKE_BINARY_DIR}/packaging/no-scripts/postinst ${CMAKE_BINARY_DIR}/packaging/no-scripts/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
