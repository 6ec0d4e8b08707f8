# Cross-compiling for 64-bit Windows with Debian's MinGW-w64. The -posix compilers: Qt 6
# needs the posix thread model, and the plain x86_64-w64-mingw32-g++ is the win32 one.
# MAILTRAINER_WINDOWS_PREFIX: where the cross-built Qt and libjpeg-turbo are installed
# (scripts/build-windows passes it); searched like the compiler's own folder.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw}-windres)
set(CMAKE_OBJDUMP ${mingw}-objdump CACHE FILEPATH "MinGW's objdump, which reads the DLLs a program imports")
set(CMAKE_STRIP ${mingw}-strip CACHE FILEPATH "MinGW's strip")
set(CMAKE_FIND_ROOT_PATH /usr/${mingw} ${MAILTRAINER_WINDOWS_PREFIX})
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MAILTRAINER_WINDOWS_PREFIX)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
