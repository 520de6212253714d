# SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
# SPDX-License-Identifier: MIT

# A Debian architecture through Debian's cross compiler for it (g++-<triplet>), its libraries from
# the compiler's own folder (/usr/<triplet>); the tests run under qemu-user. The file of each
# architecture beside this one names its triplet and processor (and qemu's name for it, where
# that differs), then includes this one.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${trimvel_cross_processor})
set(CMAKE_CXX_COMPILER ${trimvel_cross_triplet}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${trimvel_cross_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# qemu-user runs the tests with the architecture's C library from the cross compiler's own:
# qemu-<processor>-static on Debian 12 and 13, qemu-<processor> on testing, whose
# qemu-user-static is a name that qemu-user provides.
if(NOT DEFINED trimvel_cross_qemu)
    set(trimvel_cross_qemu ${trimvel_cross_processor})
endif()
find_program(TRIMVEL_QEMU NAMES qemu-${trimvel_cross_qemu}-static qemu-${trimvel_cross_qemu}
             REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${TRIMVEL_QEMU} -L ${CMAKE_FIND_ROOT_PATH})
