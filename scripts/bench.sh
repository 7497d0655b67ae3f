#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and prints the benchmark's figures:
# the drill's operations, then Kestrova against the bare floor window on
# Linux, the page against its floor page in Chromium and Firefox, and
# Kestrova for Windows against its floor under Wine (on Debian 12).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh bench
cmake -S . -B build
cmake --build build -j"$(nproc)" --target kestrova floor_window drill_benchmark

build/bench/drill_benchmark
# Debian's own python3: python3-xlib lives there.
/usr/bin/python3 bench/measure_startup.py build/ui/kestrova build/bench/floor_window "${ROUNDS:-5}"

# The page against its floor page, in Debian's Chromium and Firefox ESR.
echo
bash scripts/build-web.sh --tests >/dev/null
KESTROVA_NODE_MODULES="$PWD/build-web/node_modules" node bench/measure_page.mjs build-web/kestrova.html \
  build-web/floor.html "${PAGE_ROUNDS:-9}"

# Kestrova for Windows against the floor built the same way, under Wine: each
# in a folder of its own with the DLLs the zip carries.
if [ "$(. /etc/os-release && echo "$VERSION_ID")" != 12 ]; then
  echo
  echo "Under Wine: skipped: Kestrova for Windows is measured on Debian 12, under Wine 8, where its tests run: under Debian 13's Wine 10 the window's own picture of itself (grab) lacks the edges of the focused box's frame that the screen shows"
  exit 0
fi
bash scripts/build-windows.sh >/dev/null
windows=$(mktemp -d /var/tmp/kestrova-bench-windows.XXXXXX)
trap 'rm -rf "$windows"' EXIT
cp -r build-windows/packaging/windows/stage/Kestrova "$windows/kestrova"
cp -r build-windows/packaging/windows/stage/Kestrova "$windows/floor"
cp build-windows/bench/floor_window.exe "$windows/floor/"
bash tests/windows/make_prefix.sh "$windows/prefix"
echo
echo "Under Wine $(wine --version):"
/usr/bin/python3 bench/measure_startup.py --wine "$windows/prefix" "$windows/kestrova/kestrova.exe" \
  "$windows/floor/floor_window.exe" "${ROUNDS:-5}"
