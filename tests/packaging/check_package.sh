#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Packs the built program as a .deb and checks it as a distribution and a
# desktop would see it: its files, licence and manual page, its computed
# dependencies, lintian's verdict, the validators' verdicts on its desktop entry
# and metainfo, that apt can resolve it, and that it starts from its entry.
# Usage: check_package.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/out/kestrova_*.deb)
echo "package: $(basename "$deb")"

app_id=org.kestrova.Kestrova
contents=$(dpkg-deb --contents "$deb" | awk '{print $NF}')
for path in ./usr/bin/kestrova \
            ./usr/share/applications/$app_id.desktop \
            ./usr/share/metainfo/$app_id.metainfo.xml \
            ./usr/share/icons/hicolor/32x32/apps/$app_id.png \
            ./usr/share/icons/hicolor/scalable/apps/$app_id.svg \
            ./usr/share/doc/kestrova/copyright \
            ./usr/share/doc/kestrova/changelog.gz \
            ./usr/share/man/man1/kestrova.1.gz; do
  grep -qxF "$path" <<<"$contents" || fail "the package lacks $path"
done

depends=$(dpkg-deb --field "$deb" Depends)
echo "depends: $depends"
# Debian 13 renamed the Qt libraries for the 64-bit time_t transition (t64).
for library in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6; do
  found=
  for name in "$library" "${library}t64"; do
    if grep -q "\b$name (>=" <<<"$depends"; then found=$name; fi
  done
  [ -n "$found" ] || fail "no computed dependency on $library (or ${library}t64)"
  [ "$found" = "$library" ] || echo "dependency on $library found as $found"
done

# The charts are painted from their own shapes: no SVG library is needed.
! grep -qi 'libqt6svg' <<<"$depends" || fail "the package depends on a Qt SVG library: $depends"

[ "$(dpkg-deb --field "$deb" Recommends)" = "qt6-wayland" ] || fail "the package does not recommend qt6-wayland"
dpkg-deb --field "$deb" Suggests | grep -q 'ibus-table-wubi' || fail "the package suggests no Wubi input method"
# A learner who builds it (scripts/run.sh) gets what the package names, as
# needed or recommended, the Wayland platform plug-in among them.
run_set=$(bash "$(dirname "$0")/../../scripts/install-deps.sh" run --list)
for field in DEPENDS RECOMMENDS; do
  named=$(sed -n "s/^set(CPACK_DEBIAN_PACKAGE_$field \"\(.*\)\")$/\1/p" "$build/CPackConfig.cmake" | tr -d ' ' | tr ',' ' ')
  for package in $named; do
    grep -qxF "$package" <<<"$run_set" || fail "install-deps.sh's run set lacks $package, which the package names"
  done
done

dpkg-deb --extract "$deb" "$work/root"
doc=$work/root/usr/share/doc/kestrova
head -1 "$doc/copyright" | grep -qxF 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
  || fail "the copyright file is not machine-readable"
grep -qx 'License: GPL-3+' "$doc/copyright" || fail "the copyright file does not give the GPL-3+ licence"
grep -qx 'License: OFL-1.1' "$doc/copyright" || fail "the copyright file does not give the charts' OFL-1.1 licence"
grep -q '<project_license>GPL-3.0-or-later</project_license>' \
  "$work/root/usr/share/metainfo/$app_id.metainfo.xml" || fail "the metainfo does not give the licence"
manual=$(MANWIDTH=80 man -l "$work/root/usr/share/man/man1/kestrova.1.gz" 2>&1)
for heading in NAME SYNOPSIS OPTIONS "INPUT METHODS"; do
  grep -q "^$heading" <<<"$manual" || fail "the manual page has no $heading section"
done
if readelf --dynamic "$work/root/usr/bin/kestrova" | grep -q 'RUNPATH\|RPATH'; then
  fail "the installed program carries a run path"
fi

# Debian's own policy checker, at no error and no warning.
lintian --fail-on error,warning "$deb" || fail "lintian"
desktop-file-validate "$work/root/usr/share/applications/$app_id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$work/root/usr/share/metainfo/$app_id.metainfo.xml" || fail "appstreamcli validate"
file "$work/root/usr/share/icons/hicolor/32x32/apps/$app_id.png" | grep -q '32 x 32' || fail "the icon is not 32 x 32"
if file "$work/root/usr/bin/kestrova" | grep -q 'not stripped'; then fail "the executable is not stripped"; fi

apt-get install --simulate "$deb" >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt cannot install the package"; }

# Start it the way a desktop does: the entry's Exec line, with the package's bin on PATH.
exec_line=$(sed -n 's/^Exec=//p' "$work/root/usr/share/applications/$app_id.desktop")
status=0
env PATH="$work/root/usr/bin:$PATH" QT_QPA_PLATFORM=offscreen timeout 3 $exec_line || status=$?
[ "$status" -eq 124 ] || fail "'$exec_line' from the desktop entry exited with $status instead of running"
echo "package checks passed"
