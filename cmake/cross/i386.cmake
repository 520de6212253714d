# SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
# SPDX-License-Identifier: MIT

# Debian's i386: 32-bit x86, run under qemu-user, so that it is tested on a machine whose kernel
# runs no 32-bit programs too. The top-level build asks for SSE2 arithmetic, as the package does.
set(trimvel_cross_triplet i686-linux-gnu)
set(trimvel_cross_processor i686)
set(trimvel_cross_qemu i386)
include(${CMAKE_CURRENT_LIST_DIR}/debian.cmake)
