#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the Qt for Windows that Kestrova's Windows build links against, unless
# it is made already, and prints where it is installed. As root on Debian 13,
# or on Debian 12, where it is made in a kept Debian 13 root
# (scripts/in-debian13-root.sh): the same toolchain, and so the same files.
#
# Debian packages no Qt built for Windows, but it ships all that makes one:
# qtbase's source (Debian 13's 6.8, a long-term release, whose moc, rcc and
# uic in qt6-base-dev-tools serve as the host tools), Debian 13's MinGW-w64
# cross compiler and CMake. The source comes through apt, which checks it
# against Debian's signed index, with Debian's patches: those that mend the
# code built here are applied as Debian applies them, in its order (the rest
# are for code not built here, other systems or Debian's packaging; the
# docs/windows.md says which and why). Only what Kestrova and its tests use is built:
# Core, Gui, Widgets and Test, the windows and offscreen platform plug-ins,
# and the modern Windows style (windows11 and windowsvista).
#
# The result is kept outside the checkout, in a folder named after Qt's
# version and a digest of the Debian version, the patches, the options and
# the toolchain, so that every build of Kestrova for Windows links the same
# Qt and a change of any of them makes a new one. It is made in a scratch
# folder and moved into place whole.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "$(. /etc/os-release && echo "$VERSION_ID")" = 12 ]; then
  exec bash scripts/in-debian13-root.sh bash scripts/make-windows-qt.sh
fi

qt_version=6.8.2
debian_version=6.8.2+dfsg-9+deb13u2
cache=${KESTROVA_WINDOWS_CACHE:-/var/cache/kestrova}
toolchain=$PWD/packaging/windows/mingw-w64-x86_64.cmake
# Debian's patches that mend code built here, in the order of its series.
patches=(
  upstream_QColorTransferGeneric_fix_BT2100PQEOTF.patch
  upstream_cve-2025-5992_input_range_qcolortransformation.diff
  upstream_prevent_recursion_in_qsortfilterproxymodel.diff
  upstream_cve-2025-3512_fix_heap_buffer_overflow.diff
  upstream_cve-2025-5455_fix_data_assertion_error.diff
  upstream_qlocale_shutdown.patch
  upstream_qsystemlocale_post_destruction_access.patch
  upstream_qlibraryinfo_speedup.patch
  upstream_prevent_unregistering_input_device.diff
  upstream_qreadwritelock_data_race.patch
  upstream_qreadwritelock_data_race_2.patch
  upstream_revert_simplify_locking.diff
  build_path_embedded_qtbuildinternalsextra_cmake.patch
)
# What the build is made with: a new compiler, run time or host tools makes another Qt.
toolchain_packages=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix-runtime mingw-w64-x86-64-dev
  binutils-mingw-w64-x86-64 qt6-base-dev-tools cmake ninja-build)

options=(
  -DCMAKE_BUILD_TYPE=Release
  -DBUILD_SHARED_LIBS=ON
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
  # A bill of materials of Qt's own making is of no use inside Kestrova's.
  -DQT_GENERATE_SBOM=OFF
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
# direct2d stays on: the DirectWrite font engine goes with it.

bash scripts/install-deps.sh windows >&2
for package in "${toolchain_packages[@]}"; do
  dpkg-query -W -f='${Package} ${Version}\n' "$package" >/dev/null || { echo "make-windows-qt: $package is missing" >&2; exit 1; }
done
key=$( {
  echo "$debian_version"
  printf '%s\n' "${patches[@]}" "${options[@]}"
  cat "$toolchain"
  dpkg-query -W -f='${Package} ${Version}\n' "${toolchain_packages[@]}"
} | sha256sum | cut -c1-12)
prefix=$cache/qt-$qt_version-mingw-w64-$key
if [ -f "$prefix/lib/cmake/Qt6/Qt6Config.cmake" ]; then
  echo "$prefix"
  exit 0
fi

if [ "$(/usr/lib/qt6/libexec/moc -v 2>/dev/null | awk '{print $2}')" != "$qt_version" ]; then
  echo "make-windows-qt: Qt for Windows is built with Qt $qt_version's host tools, which are Debian 13's." >&2
  exit 1
fi

started=$SECONDS
scratch=$(mktemp -d "$cache/qt-scratch.XXXXXX" 2>/dev/null || { mkdir -p "$cache"; mktemp -d "$cache/qt-scratch.XXXXXX"; })
trap 'rm -rf "$scratch"' EXIT

# A source index of Debian 13's own, in the scratch folder: the machine's apt
# set-up is left as it is.
mkdir -p "$scratch/apt/lists/partial" "$scratch/apt/cache/archives/partial" "$scratch/source"
echo "deb-src ${DEBIAN_MIRROR:-http://deb.debian.org/debian} trixie main" >"$scratch/apt/sources.list"
apt_options=(-o Dir::Etc::SourceList="$scratch/apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
  -o Dir::State::Lists="$scratch/apt/lists" -o Dir::Cache="$scratch/apt/cache")
apt-get "${apt_options[@]}" update >"$scratch/apt.log" 2>&1 || { cat "$scratch/apt.log" >&2; exit 1; }
(cd "$scratch/source" && apt-get "${apt_options[@]}" source --download-only "qt6-base=$debian_version") \
  >>"$scratch/apt.log" 2>&1 || { cat "$scratch/apt.log" >&2; exit 1; }
tar --extract --file "$scratch"/source/qt6-base_*.orig.tar.xz --directory "$scratch/source"
tar --extract --file "$scratch"/source/qt6-base_*.debian.tar.xz --directory "$scratch/source"
for patch in "${patches[@]}"; do
  patch --directory="$scratch/source/qtbase-everywhere-src-$qt_version" --strip=1 --forward --quiet \
    <"$scratch/source/debian/patches/$patch" || { echo "make-windows-qt: $patch does not apply" >&2; exit 1; }
done

echo "make-windows-qt: building Qt $qt_version for Windows into $prefix (about 23 minutes on two cores)" >&2
# A share of the machine: at most eight jobs, behind interactive work.
jobs=$(nproc)
[ "$jobs" -le 8 ] || jobs=8
cmake -S "$scratch/source/qtbase-everywhere-src-$qt_version" -B "$scratch/build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" "${options[@]}" \
  >"$scratch/configure.log" 2>&1 || { tail -40 "$scratch/configure.log" >&2; exit 1; }
nice -n 10 cmake --build "$scratch/build" --parallel "$jobs" >"$scratch/build.log" 2>&1 \
  || { grep -B5 -A20 -m3 'FAILED\|error:' "$scratch/build.log" >&2; exit 1; }
# Qt's -strip does nothing in its CMake build: the install strips.
cmake --install "$scratch/build" --prefix "$scratch/install" --strip >"$scratch/install.log" 2>&1
# Qt's CMake files find the rest relative to themselves: the install moves whole.
mv "$scratch/install" "$prefix"
echo "make-windows-qt: Qt for Windows built in $((SECONDS - started)) s, $(du -sm "$prefix" | cut -f1) MB" >&2
echo "$prefix"
