# SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
# SPDX-License-Identifier: MIT

# Debian's s390x: IBM Z, big-endian.
set(trimvel_cross_triplet s390x-linux-gnu)
set(trimvel_cross_processor s390x)
include(${CMAKE_CURRENT_LIST_DIR}/debian.cmake)
