#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages (12 or 13) that one use of Kestrova's tree needs:
#   install-deps.sh run           building the program and opening its window
#   install-deps.sh test          that, and everything the tests drive
#   install-deps.sh bench         that, and what the benchmark measures with
#   install-deps.sh windows       building Kestrova for Windows (Debian 12), and
#                                 testing it under Wine
#   install-deps.sh web           building Kestrova as a page (scripts/build-web.sh)
#   install-deps.sh web-test      testing the page in real browsers
#   install-deps.sh debian-root   what makes a Debian 13 root to test in
#   install-deps.sh release       packing a release's .deb (scripts/release.sh)
#   install-deps.sh release-check opening an installed .deb's window, in a
#                                 fresh Debian root (tests/release)
#   install-deps.sh SET --list    prints the set's packages, installing nothing
# Safe to run again: it only asks apt for what is missing. As a user other
# than root it asks for root through sudo, and only when something is missing.
set -euo pipefail

run=(
  # toolchain
  build-essential cmake pkg-config
  # Qt 6 Widgets, with the platform plugins, Wayland's among them (without it Qt
  # falls back to XWayland in a Wayland session); Qt's find module also looks for xkbcommon
  qt6-base-dev qt6-qpa-plugins qt6-wayland libgl-dev libxkbcommon-dev
  # the Simplified Chinese serif and sans faces the window asks for
  fonts-noto-cjk fontconfig
)
test=(
  libgtest-dev clang-format
  # the window tests stand in for the input method through Qt's private seam
  qt6-base-private-dev
  # private X and Wayland sessions for tests that need a real display
  xvfb xauth x11-utils sway wtype
  # the desktops learners run, headless: KDE Plasma's KWin (keys through its own
  # fake input protocol, a helper built here) and GNOME's shell
  kwin-wayland plasma-wayland-protocols libwayland-dev gnome-shell python3-gi gir1.2-gtk-3.0
  # real input methods driven by key presses, read back over AT-SPI
  dbus ibus ibus-table-wubi
  fcitx5 fcitx5-chinese-addons fcitx5-frontend-qt6
  ibus-rime fcitx5-rime rime-data-wubi librime-bin
  xdotool python3 python3-pyatspi at-spi2-core
  # a screen reader speaking Chinese into no sound device
  orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng locales
  # installing and packaging
  desktop-file-utils appstream dpkg-dev file lintian man-db
  # the chart generator, run again to compare with the committed charts
  python3-fonttools
)
bench=(
  libbenchmark-dev xvfb x11-utils python3-xlib
  # a Qt Widgets typing tutor to measure against, with the database driver it needs
  tipp10 libqt6sql6-sqlite
)
# Kestrova for Windows: Qt built from Debian's source with the MinGW-w64 cross
# compiler (Debian 12's own Qt lends its moc, rcc and uic), the icon and the
# installer, and Wine with its fonts to test it in, on a private X server
windows=(
  build-essential cmake ninja-build xz-utils dpkg-dev
  qt6-base-dev qt6-base-dev-tools
  g++-mingw-w64-x86-64-posix libgtest-dev
  icoutils nsis
  # signing, when the builder gives a certificate, and its test
  osslsigncode openssl
  wine wine64 fonts-wine fonts-noto-cjk xvfb xauth x11-utils xdotool
  # the drill typed under Wine through fcitx5, the X input method Wine bridges,
  # with a window manager to hand Wine's windows the keyboard
  dbus at-spi2-core fcitx5 fcitx5-chinese-addons python3 locales metacity
)
# Kestrova as a page: clang's WebAssembly target with the C and C++ libraries
# for it (Debian 12 has them for clang 14, Debian 13 for clang 19), and node
# to run the engine's tests built for it
llvm=$(. /etc/os-release && { [ "$VERSION_ID" = 12 ] && echo 14 || echo 19; })
web=(
  cmake make python3 nodejs googletest
  "clang-$llvm" "lld-$llvm" wasi-libc "libc++-$llvm-dev-wasm32" "libc++abi-$llvm-dev-wasm32"
  "libclang-rt-$llvm-dev-wasm32"
)
# the page in Debian's browsers, not headless, on a private X server, typed
# through IBus and fcitx5 reached through GTK
web_test=(
  "${web[@]}" chromium firefox-esr webkit2gtk-driver xvfb xauth xdotool imagemagick fonts-noto-cjk
  dbus ibus ibus-table-wubi ibus-gtk3 fcitx5 fcitx5-chinese-addons fcitx5-frontend-gtk3 python3
)
# A node from elsewhere brings its own npm, which Debian's would conflict with.
command -v npm >/dev/null || web_test+=(npm)
# a release's .deb, built and passed by Debian's policy checker
release=(
  dpkg-dev file lintian
)
# the window of a .deb installed in a fresh Debian root, on a private X server
# with IBus's Wubi table, read back over AT-SPI as tests/e2e reads it
release_check=(
  xvfb xauth dbus at-spi2-core python3 python3-pyatspi xdotool libglib2.0-bin ibus ibus-table-wubi
)
# making the fresh Debian 13 root that scripts/test-debian13.sh tests in
debian_root=(
  debootstrap debian-archive-keyring
)

case "${1:-}" in
  run) packages=("${run[@]}") ;;
  test) packages=("${run[@]}" "${test[@]}") ;;
  bench) packages=("${run[@]}" "${bench[@]}") ;;
  windows) packages=("${windows[@]}") ;;
  web) packages=("${web[@]}") ;;
  web-test) packages=("${web_test[@]}") ;;
  debian-root) packages=("${debian_root[@]}") ;;
  release) packages=("${run[@]}" "${release[@]}") ;;
  release-check) packages=("${release_check[@]}") ;;
  *) echo "usage: install-deps.sh run|test|bench|windows|web|web-test|debian-root|release|release-check" >&2; exit 2 ;;
esac
if [ "${2:-}" = --list ]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "install-deps: these packages are missing, and installing them needs root: ${missing[*]}" >&2
    exit 1
  fi
  echo "install-deps: installing ${missing[*]} needs root; asking through sudo." >&2
  as_root=(sudo)
fi

# A fresh machine has no package lists; refresh them once if a package is unknown.
if ! "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"; then
  "${as_root[@]}" apt-get update
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi
