#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
# SPDX-License-Identifier: MIT

# The program built for Windows as a user of some other Qt for Windows builds it: against a Qt
# without scripts/build-windows's extras (no licences of Qt beside it, no Russian Qt texts), with
# a toolchain file that names the compilers and nothing else, Qt named by CMAKE_PREFIX_PATH, and
# no runtime DLL list and no test setup given; then `cmake --install` into a folder named in
# Cyrillic. Here that Qt is a copy of the cached Windows Qt with the extras taken away, and the
# compilers are Debian's mingw-w64: a cross build, where the folder comes from the Qt targets the
# program links (there is no windeployqt off Windows). The build is checked warning-free.
# Usage: native_build.sh SOURCE_DIR WORK_DIR WINDOWS_QT QT_HOST_PATH C_COMPILER CXX_COMPILER
#                        RC_COMPILER
# The installed folder: WORK_DIR/Программы/Тримвель; the build: WORK_DIR/build.
set -euo pipefail
source_dir="$1" work="$2" windows_qt="$3" host_qt="$4" cc="$5" cxx="$6" rc="$7"

rm -rf "$work" && mkdir -p "$work"
# Qt as its own Windows packages have it: no share/trimvel, no qtbase_ru.qm.
cp -a "$windows_qt" "$work/qt"
rm -rf "$work/qt/share/trimvel" "$work/qt/translations/qtbase_ru.qm"
cat > "$work/toolchain.cmake" <<TOOLCHAIN
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(CMAKE_C_COMPILER $cc)
set(CMAKE_CXX_COMPILER $cxx)
set(CMAKE_RC_COMPILER $rc)
TOOLCHAIN

# Only the cross build needs QT_HOST_PATH (moc, rcc and uic for this machine) and names
# BUILD_TESTING, which a build on Windows has off by itself.
env -u TRIMVEL_WINDOWS_QT cmake -S "$source_dir" -B "$work/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$work/toolchain.cmake" -DCMAKE_PREFIX_PATH="$work/qt" \
    -DQT_HOST_PATH="$host_qt" -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE=Release \
    > "$work/configure.log" 2>&1 || {
    cat "$work/configure.log"
    echo "FAIL: configuring against a Qt without the extras failed"
    exit 1
}
way="$(sed -n 's/^-- The Windows folder: \([a-z]*\) .*/\1/p' "$work/configure.log")"
echo "the folder's way: $way"
if [[ "$way" != targets ]]; then
    echo "FAIL: the build against a Qt without the extras and without windeployqt lays out the" \
         "folder by '$way', not by the Qt targets the program links"
    exit 1
fi
cmake --build "$work/build" --config Release --parallel "$(nproc)" > "$work/build.log" 2>&1 || {
    tail -n 40 "$work/build.log"
    echo "FAIL: the build failed"
    exit 1
}
if grep -n -E 'warning:|CMake Warning' "$work/configure.log" "$work/build.log"; then
    echo "FAIL: the build gave warnings"
    exit 1
fi
cmake --install "$work/build" --config Release --prefix "$work/Программы/Тримвель" \
    > "$work/install.log" 2>&1 || {
    cat "$work/install.log"
    echo "FAIL: cmake --install failed"
    exit 1
}
(cd "$work/Программы/Тримвель" && find . -type f | sort)
