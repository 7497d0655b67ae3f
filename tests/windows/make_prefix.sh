#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the tests' Wine prefix unless it is made already: what a new Windows
# 10 user has, with Wine's own Tahoma (Qt's default face on Windows) among the
# system's fonts. Tests starting at once wait for the first to make it.
#   make_prefix.sh PREFIX
set -euo pipefail
prefix=$1
mkdir -p "$(dirname "$prefix")"
exec 9>"$prefix.lock"
flock 9
[ -d "$prefix" ] && exit 0

export WINEPREFIX=$prefix.new WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
rm -rf "$WINEPREFIX"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
# A new prefix says Windows 7; Qt 6 wants 10. Neither step needs a display.
if ! { wineboot --init && wine reg add 'HKCU\Software\Wine' /v Version /d win10 /f && wineserver --wait; } >"$log" 2>&1; then
  cat "$log" >&2
  exit 1
fi
cp /usr/share/wine/fonts/tahoma*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
# Qt 6.8's offscreen platform reads only *.ttf, *.otf, *.pfa and *.pfb from
# its font folder, and the Noto CJK faces come as collections, *.ttc: they
# are put in a folder of their own under a name it reads (FreeType reads a
# file by its contents).
mkdir "$WINEPREFIX/drive_c/offscreen-fonts"
for font in /usr/share/fonts/opentype/noto/*.ttc; do
  ln -s "$font" "$WINEPREFIX/drive_c/offscreen-fonts/$(basename "$font" .ttc).otf"
done
mv "$WINEPREFIX" "$prefix"
echo "Wine prefix made in $prefix" >&2
