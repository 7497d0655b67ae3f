#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Kestrova for 64-bit Windows, as root on Debian 13, or on Debian 12 in
# the kept Debian 13 root that makes its Qt (scripts/in-debian13-root.sh): installs what is
# missing, makes the Qt for Windows it links (scripts/make-windows-qt.sh, once),
# builds the program and its tests in build-windows/, and packs the program as
# a zip that runs from any folder and as an installer:
#   build-windows/Kestrova-VERSION-windows-x64.zip
#   build-windows/Kestrova-VERSION-setup.exe
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "$(id -u)" -ne 0 ]; then
  echo "build-windows.sh installs packages and keeps Qt for Windows under /var/cache: run it as root." >&2
  exit 1
fi
# Wine and the rest here too, to run what is built.
bash scripts/install-deps.sh windows
if [ "$(. /etc/os-release && echo "$VERSION_ID")" = 12 ]; then
  exec bash scripts/in-debian13-root.sh bash scripts/build-windows.sh
fi
qt=$(bash scripts/make-windows-qt.sh)
# A build made with another Qt (another version, toolchain or system) starts afresh.
if [ -f build-windows/CMakeCache.txt ] && ! grep -q "^CMAKE_TOOLCHAIN_FILE:.*=$qt/" build-windows/CMakeCache.txt; then
  rm -rf build-windows
fi

# Qt's own toolchain file finds Qt's packages in its folder, and loads the
# cross compiler's from this checkout (wherever Qt was made from).
cmake -S . -B build-windows -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
  -DQT_CHAINLOAD_TOOLCHAIN_FILE="$PWD/packaging/windows/mingw-w64-x86_64.cmake" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON
cmake --build build-windows --parallel "$(nproc)"
cmake --build build-windows --target windows_package
ls -l build-windows/Kestrova-*
