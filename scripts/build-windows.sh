#!/usr/bin/env bash
# Builds Kestrova for 64-bit Windows, as root on Debian 12: installs what is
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
bash scripts/install-deps.sh windows
qt=$(bash scripts/make-windows-qt.sh)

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
