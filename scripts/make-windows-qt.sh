#!/usr/bin/env bash
# Makes the Qt for Windows that Kestrova's Windows build links against, unless
# it is made already, and prints where it is installed. As root on Debian 12.
#
# Debian packages no Qt built for Windows, but it ships all that makes one:
# qtbase's source (6.4.2, the release of Debian 12's own Qt, whose moc, rcc
# and uic serve as the host tools), the MinGW-w64 cross compiler and CMake.
# The source comes through apt, which checks it against Debian's signed
# index; the upstream tree is built, without Debian's patches (they are for
# Linux). Only what Kestrova and its tests use is built: Core, Gui, Widgets
# and Test, the windows and offscreen platform plug-ins, and the Vista style.
#
# The result is kept outside the checkout, in a folder named after Qt's
# version and a digest of the options and the toolchain, so that every build
# of Kestrova for Windows links the same Qt and a change of options makes a
# new one. It is made in a scratch folder and moved into place whole.
set -euo pipefail
cd "$(dirname "$0")/.."

qt_version=6.4.2
debian_version=6.4.2+dfsg-10
cache=${KESTROVA_WINDOWS_CACHE:-/var/cache/kestrova}
toolchain=$PWD/packaging/windows/mingw-w64-x86_64.cmake

options=(
  -DCMAKE_BUILD_TYPE=Release
  -DBUILD_SHARED_LIBS=ON
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
  # Debian's multiarch layout hides Qt6HostInfo from Qt's own search.
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  # Modules Kestrova does not use.
  -DFEATURE_network=OFF -DFEATURE_xml=OFF -DFEATURE_dbus=OFF -DFEATURE_sql=OFF
  -DFEATURE_concurrent=OFF -DFEATURE_printsupport=OFF
  -DFEATURE_opengl=OFF -DINPUT_opengl=no -DFEATURE_vulkan=OFF
  # Debian's source lacks the Wintab headers tablet events need.
  -DFEATURE_tabletevent=OFF
  # Image formats beyond PNG: Kestrova's pictures are PNG or painted.
  -DFEATURE_imageformatplugin=OFF
  # Qt's own copies of the libraries Windows lacks, FreeType among them (the
  # offscreen platform draws with it); ICU is not to be had for Windows here.
  -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_freetype=OFF
  -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF
  -DFEATURE_system_doubleconversion=OFF -DFEATURE_icu=OFF
)
# direct2d stays on: without it Qt 6.4's windows plug-in does not link, and
# the DirectWrite font engine goes with it.

key=$( { echo "$debian_version"; printf '%s\n' "${options[@]}"; cat "$toolchain"; } | sha256sum | cut -c1-12)
prefix=$cache/qt-$qt_version-mingw-w64-$key
if [ -f "$prefix/lib/cmake/Qt6/Qt6Config.cmake" ]; then
  echo "$prefix"
  exit 0
fi

if [ "$(/usr/lib/qt6/libexec/moc -v 2>/dev/null | awk '{print $2}')" != "$qt_version" ]; then
  echo "make-windows-qt: Qt for Windows is built with Qt $qt_version's host tools, which are Debian 12's." >&2
  exit 1
fi

started=$SECONDS
scratch=$(mktemp -d "$cache/qt-scratch.XXXXXX" 2>/dev/null || { mkdir -p "$cache"; mktemp -d "$cache/qt-scratch.XXXXXX"; })
trap 'rm -rf "$scratch"' EXIT

# A source index of Debian 12's own, in the scratch folder: the machine's apt
# set-up is left as it is.
mkdir -p "$scratch/apt/lists/partial" "$scratch/apt/cache/archives/partial" "$scratch/source"
echo "deb-src ${DEBIAN_MIRROR:-http://deb.debian.org/debian} bookworm main" >"$scratch/apt/sources.list"
apt_options=(-o Dir::Etc::SourceList="$scratch/apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
  -o Dir::State::Lists="$scratch/apt/lists" -o Dir::Cache="$scratch/apt/cache")
apt-get "${apt_options[@]}" update >"$scratch/apt.log" 2>&1 || { cat "$scratch/apt.log" >&2; exit 1; }
(cd "$scratch/source" && apt-get "${apt_options[@]}" source --download-only "qt6-base=$debian_version") \
  >>"$scratch/apt.log" 2>&1 || { cat "$scratch/apt.log" >&2; exit 1; }
tar --extract --file "$scratch"/source/qt6-base_*.orig.tar.xz --directory "$scratch/source"

echo "make-windows-qt: building Qt $qt_version for Windows into $prefix (about 16 minutes on two cores)" >&2
cmake -S "$scratch/source/qtbase-everywhere-src-$qt_version" -B "$scratch/build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" "${options[@]}" \
  >"$scratch/configure.log" 2>&1 || { tail -40 "$scratch/configure.log" >&2; exit 1; }
cmake --build "$scratch/build" --parallel "$(nproc)" >"$scratch/build.log" 2>&1 \
  || { grep -B5 -A20 -m3 'FAILED\|error:' "$scratch/build.log" >&2; exit 1; }
# Qt's -strip does nothing in its CMake build: the install strips.
cmake --install "$scratch/build" --prefix "$scratch/install" --strip >"$scratch/install.log" 2>&1
# Qt's CMake files find the rest relative to themselves: the install moves whole.
mv "$scratch/install" "$prefix"
echo "make-windows-qt: Qt for Windows built in $((SECONDS - started)) s, $(du -sm "$prefix" | cut -f1) MB" >&2
echo "$prefix"
