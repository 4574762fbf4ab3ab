# The web page: the program built for WebAssembly against Qt for WebAssembly, which
# tools/build_qt.sh wasm installs into its cache. Qt's own toolchain file sets up the search
# paths and loads Emscripten's, from Debian's emscripten package.
include(${CMAKE_CURRENT_LIST_DIR}/qt_cache.cmake)

list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES GEMWRIGHT_WEB_QT)
if(NOT DEFINED GEMWRIGHT_WEB_QT)
    # The newest complete one in the script's cache, unless the command line names one.
    gemwright_cache_folder(gemwright_cache)
    gemwright_newest_folder(GEMWRIGHT_WEB_QT
        "${gemwright_cache}/qt-*-wasm32-emscripten/.gemwright-complete")
    if(NOT GEMWRIGHT_WEB_QT)
        message(FATAL_ERROR "No Qt for WebAssembly in ${gemwright_cache}: run tools/build_qt.sh wasm")
    endif()
endif()

# Qt's CMake files read Emscripten's version through the emsdk-shaped folder of links that
# tools/build_qt.sh made beside it.
gemwright_newest_folder(gemwright_emsdk "${GEMWRIGHT_WEB_QT}/../emsdk-*/.emscripten")
if(NOT gemwright_emsdk)
    message(FATAL_ERROR "No emsdk folder beside ${GEMWRIGHT_WEB_QT}: run tools/build_qt.sh wasm")
endif()
set(ENV{EMSDK} "${gemwright_emsdk}")

set(QT_CHAINLOAD_TOOLCHAIN_FILE /usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
include(${GEMWRIGHT_WEB_QT}/lib/cmake/Qt6/qt.toolchain.cmake)

# Emscripten leaves C++ exceptions off unless asked: the first error thrown would abort.
set(CMAKE_CXX_FLAGS_INIT "-fexceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions")
# Debian's Emscripten reads Node's acorn module from Debian's folder, whichever Node runs it,
# and runs on Debian's python3, which another python3 first in PATH would make slow to start:
# when CMake tries the compiler, and when the build compiles and links.
set(ENV{NODE_PATH} /usr/share/nodejs)
set(ENV{EMSDK_PYTHON} /usr/bin/python3)
set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env EMSDK_PYTHON=/usr/bin/python3)
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs
    EMSDK_PYTHON=/usr/bin/python3)
