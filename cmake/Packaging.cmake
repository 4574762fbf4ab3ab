# The Debian package of the program: `cpack -G DEB` in a Release build directory gives
# gemwright_1.0.0.0_amd64.deb with the program, its desktop entry and its icon under /usr.
#
# Dependencies: dpkg-shlibdeps (from dpkg-dev) works out every library the program file links
# with the version its symbols need (libc6, libstdc++6, Debian's Qt 6 packages). Those symbol
# versions may be older than the Qt the program is built and tested with, so Qt 6.4 is asked for
# explicitly as well; dpkg takes both entries of a package together.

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

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The long text under the summary line; CPack indents it for the control file.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Type the hero's sheet figures and the rolls of two rings and an amulet;
Gemwright evaluates every way of giving up one roll per item that gets a
socket, names the best one, shows what each roll alone would cost and the
hero's sheet DPS, and recomputes after every keystroke.")
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6widgets6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6core6 (>= 6.4)")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window's font is Wine's Tahoma; without it Qt falls back to DejaVu Sans.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-wine)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
