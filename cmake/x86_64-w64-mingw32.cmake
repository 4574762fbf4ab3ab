# Cross build for 64-bit Windows with mingw-w64's GCC (g++-mingw-w64-x86-64), the test programs
# run under Wine. long double is the x87's 80-bit format there, so runtime::Extended is
# HardwareExtended unless GEMWRIGHT_SOFT_EXTENDED is set.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(GEMWRIGHT_CROSS_SYSROOT /usr/x86_64-w64-mingw32)
# The POSIX thread model: GoogleTest needs std::mutex, which the Win32 model of GCC 12 lacks.
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH ${GEMWRIGHT_CROSS_SYSROOT})
# Qt for Windows where tools/build_qt.sh installed it, for the window, the program and their
# tests; its host tools are the Linux Qt's (QT_HOST_PATH).
include(${CMAKE_CURRENT_LIST_DIR}/qt_cache.cmake)
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES GEMWRIGHT_WINDOWS_QT)
if(NOT DEFINED GEMWRIGHT_WINDOWS_QT)
    # The newest complete one in the script's cache, unless the command line names one.
    gemwright_cache_folder(gemwright_cache)
    gemwright_newest_folder(GEMWRIGHT_WINDOWS_QT
        "${gemwright_cache}/qt-*-x86_64-w64-mingw32/.gemwright-complete")
endif()
if(GEMWRIGHT_WINDOWS_QT)
    list(APPEND CMAKE_FIND_ROOT_PATH ${GEMWRIGHT_WINDOWS_QT})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The run-time libraries linked in, so the programs need no DLL beside the system's.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

set(CMAKE_CROSSCOMPILING_EMULATOR wine)
