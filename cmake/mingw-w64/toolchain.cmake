# Compiles for 64-bit Windows with Debian's MinGW-w64. Debian has no Windows builds of the core's
# libraries, so their portable headers stand in for them (see debian_headers.cmake): the project
# finds every library in its usual way and compiles against it, and nothing but what needs only the
# system's own libraries can be linked. Executables run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(mingw_target x86_64-w64-mingw32)
# The posix flavour, since the win32 one of g++ 12 has no std::thread and no std::mutex.
set(CMAKE_C_COMPILER ${mingw_target}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_target}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_target}-windres)
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/lib/wine/wine64)

# An executable that carries the compiler's runtime needs no DLL of it beside it under Wine.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

set(debian_headers "${CMAKE_BINARY_DIR}/debian-headers")
include("${CMAKE_CURRENT_LIST_DIR}/debian_headers.cmake")

set(CMAKE_FIND_ROOT_PATH /usr/${mingw_target} "${debian_headers}")
set(CMAKE_PREFIX_PATH "${debian_headers}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config would otherwise also offer the machine's own packages.
set(ENV{PKG_CONFIG_LIBDIR} "${debian_headers}/lib/pkgconfig")
