# The Debian package of the program: `cpack -G DEB` in a Release build directory gives
# gemwright_1.0.0.0_amd64.deb with the program, its manual page, desktop entry, icons and
# AppStream metainfo under /usr, and its copyright file and changelog under
# /usr/share/doc/gemwright.
#
# Dependencies: dpkg-shlibdeps (from dpkg-dev) works out every library the program file links
# with the version its symbols need (libc6, libstdc++6, Debian's Qt 6 packages); fonts-wine
# brings Tahoma, the font the window is laid out in.
#
# The same bits from every build of a commit: CPack (3.25 and later) dates every member of the
# package and of its control and data archives SOURCE_DATE_EPOCH when it is set, as
# tools/release.sh does, with root as their owner; the manual page and the changelog are
# compressed without a name or a time.
include(GNUInstallDirs)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME gemwright)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Gemwright")
# A placeholder address until the project has a public one; a release build sets the real one.
set(GEMWRIGHT_PACKAGE_MAINTAINER "Gemwright maintainers <maintainers@gemwright.invalid>"
    CACHE STRING "Maintainer field of the Debian package")
set(CPACK_PACKAGE_CONTACT "${GEMWRIGHT_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Demon Hunter jewelry socket calculator")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Installed programs carry no symbols; the build directory keeps them for debugging.
set(CPACK_STRIP_FILES ON)
# Folders as Debian wants them whatever the umask of the one who packs.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The long text under the summary line; CPack indents it for the control file.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Type the hero's sheet figures and the rolls of two rings and an amulet;
Gemwright evaluates every way of giving up one roll per item that gets a
socket, names the best one, shows what each roll alone would cost and the
hero's sheet DPS, and recomputes after every keystroke.")
# The libraries come from dpkg-shlibdeps alone; naming any of them here as well would list it twice.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-wine)
# On a Wayland desktop the window runs natively with Qt's wayland platform, else through XWayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

if(NOT WIN32)
    # The package's own documents. The version has no Debian revision, so this is a native
    # package and its changelog is changelog.gz (changelog.Debian.gz belongs to packages of
    # someone else's source). Compressed with -n -9, as Debian wants: the same bytes every build.
    set(package_docs ${CMAKE_BINARY_DIR}/package-docs)
    configure_file(${PROJECT_SOURCE_DIR}/app/identity/changelog.in ${package_docs}/changelog @ONLY)
    find_program(GEMWRIGHT_GZIP gzip REQUIRED)
    add_custom_command(OUTPUT ${package_docs}/changelog.gz
        COMMAND ${GEMWRIGHT_GZIP} -n -9 -k -f ${package_docs}/changelog
        DEPENDS ${package_docs}/changelog
        COMMENT "Compressing the package changelog"
        VERBATIM)
    add_custom_target(gemwright_package_docs ALL DEPENDS ${package_docs}/changelog.gz)
    if(TARGET gemwright)
        add_dependencies(gemwright gemwright_package_docs)
    endif()
    install(FILES ${PROJECT_SOURCE_DIR}/app/identity/copyright ${package_docs}/changelog.gz
            DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/gemwright)
endif()

include(CPack)
