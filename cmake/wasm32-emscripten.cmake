# Cross build for WebAssembly with Debian's Emscripten (3.1.6, package emscripten), the test
# programs run under Node. long double is an IEEE 128-bit quad there, so runtime::Extended is
# SoftExtended.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# Emscripten leaves C++ exceptions off unless asked: the first error thrown would abort.
set(CMAKE_CXX_FLAGS_INIT "-fexceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions -sALLOW_MEMORY_GROWTH=1 -sNODERAWFS=1")
# Debian's Emscripten reads Node's acorn module from Debian's folder, whichever Node runs it.
set(ENV{NODE_PATH} /usr/share/nodejs)

# Emscripten 3.1.6's loader calls fetch() on a file path, which Node 18 and later have.
set(CMAKE_CROSSCOMPILING_EMULATOR node --no-experimental-fetch)
