#!/usr/bin/env bash
# Installs every Debian 12 package that building, running and testing Kestrova needs.
# Safe to run again: it only asks apt for what is missing.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake pkg-config libgtest-dev
  # Qt 6 Widgets and Svg, with the platform plugins (xcb, offscreen, input method contexts)
  qt6-base-dev qt6-svg-dev qt6-qpa-plugins libgl-dev
  # the Simplified Chinese serif and sans faces the window asks for
  fonts-noto-cjk fontconfig
  # a private X server for tests that need a real display
  xvfb xauth
  # the end-to-end test: a real input method driven by key presses, read back over AT-SPI
  dbus ibus ibus-table-wubi xdotool python3 python3-pyatspi at-spi2-core
  # installing and packaging
  desktop-file-utils appstream dpkg-dev file
  # the benchmark
  libbenchmark-dev x11-utils python3-xlib
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "install-deps: these packages are missing and installing them needs root: ${missing[*]}" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
# A fresh machine has no package lists; refresh them once if a package is unknown.
if ! apt-get install -y --no-install-recommends "${missing[@]}"; then
  apt-get update
  apt-get install -y --no-install-recommends "${missing[@]}"
fi
