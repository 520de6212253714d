# SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
# SPDX-License-Identifier: MIT

# Cross-building for Windows x86-64 with Debian's mingw-w64 (g++-mingw-w64-x86-64-posix): the
# "posix" thread model, which C++'s std::thread and Qt need. Used for Qt's own Windows build
# (scripts/build-windows) and for the program's; TRIMVEL_WINDOWS_QT names the Qt to find.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw}-windres)
set(CMAKE_AR ${mingw}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${mingw}-gcc-ranlib-posix CACHE FILEPATH "")

# Headers, libraries and CMake packages come from the mingw-w64 tree and the Windows Qt only,
# never from this machine's own; programs (moc, the host tools) from this machine.
set(CMAKE_FIND_ROOT_PATH /usr/${mingw})
if(DEFINED ENV{TRIMVEL_WINDOWS_QT})
    set(TRIMVEL_WINDOWS_QT "$ENV{TRIMVEL_WINDOWS_QT}")
endif()
if(TRIMVEL_WINDOWS_QT)
    list(APPEND CMAKE_FIND_ROOT_PATH ${TRIMVEL_WINDOWS_QT})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# try_compile projects see the same Qt.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TRIMVEL_WINDOWS_QT)
