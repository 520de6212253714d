# SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
# SPDX-License-Identifier: MIT

# Debian's arm64: 64-bit Arm.
set(trimvel_cross_triplet aarch64-linux-gnu)
set(trimvel_cross_processor aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian.cmake)
