#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Kestrova for Windows as a user gets it, under Wine on a private X server
# (on_x_server.sh sets DISPLAY and WINEPREFIX):
#   check_windows_package.sh ZIP INSTALLER VERSION
# The program carries its icon, version and manifest; the installer and its
# uninstaller their manifests; the zip runs from any folder; the installer, run silently, installs for the user alone (no administrator
# rights asked), puts an entry in the Start menu and an uninstaller in the
# list of programs, and the program it installed starts; the uninstaller
# leaves nothing behind.
set -euo pipefail
zip=$1 installer=$2 version=$3
. "$(dirname "$0")/checks.sh"

windows_variable() { wine cmd /c echo "%$1%" 2>/dev/null | tr -d '\r'; }
unix_path() { winepath --unix "$1" 2>/dev/null; }

# The manifest Windows reads from a program as it starts it, on one line.
manifest_of() { wrestool --extract --raw --type=24 --name=1 "$1" | tr -d '\r\n'; }
windows_10_and_11='<supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>'
# Each: what the manifest says, and what it holds to say it.
manifest_says() {
  local what=$1 manifest=$2 claim=$3 pattern=$4
  if grep -q -- "$pattern" <<<"$manifest"; then pass "$what $claim"; else fail "$what: its manifest lacks $pattern"; fi
}

# Starts a program, waits for its window to come up on the X server, then
# closes it as a user would and waits for it to end.
starts_and_closes() {
  local program=$1 what=$2 window=""
  wine "$program" >"$work/run.log" 2>&1 &
  local started=$!
  for _ in $(seq 100); do
    window=$(xdotool search --name '^Kestrova$' 2>/dev/null | head -1) && [ -n "$window" ] && break
    sleep 0.2
  done
  if [ -z "$window" ]; then
    fail "$what: no window came up"
    cat "$work/run.log"
    kill "$started" 2>/dev/null || true
    return
  fi
  # taskkill without /f asks the window to close, as its close button does.
  wine taskkill /im kestrova.exe >/dev/null 2>&1 || true
  local status=0
  timeout 30 tail --pid="$started" -f /dev/null || status=$?
  wait "$started" || status=$?
  if [ "$status" -eq 0 ]; then pass "$what: its window came up and it ended when closed"; else fail "$what: ended with $status"; fi
}

# What the user's folders hold, the temporary files aside, and the folder of
# the user's own programs: Windows' known folder for them, which a new user's
# Wine has not made yet.
snapshot() {
  (cd "$WINEPREFIX/drive_c/users" && find . -path '*/Temp' -prune -o -path '*/AppData/Local/Programs' -prune -o -print | sort)
}

# The zip, unpacked into a folder of the user's choosing, runs from there.
folder="$(unix_path "$(windows_variable USERPROFILE)")/Desktop/我的 程序"
mkdir -p "$folder"
(cd "$folder" && cmake -E tar xf "$zip")
program="$folder/Kestrova/kestrova.exe"
if [ -f "$program" ]; then pass "the zip holds Kestrova/kestrova.exe"; else fail "no Kestrova/kestrova.exe in the zip"; fi

# Its icon, and the version information Windows shows.
resources=$(wrestool --list "$program")
grep -q -- '--type=14' <<<"$resources" && pass "the program carries its icon" || fail "no icon in the program: $resources"
version_information=$(wrestool --extract --raw --type=16 "$program" | iconv -f UTF-16LE -t UTF-8 2>/dev/null | tr -d '\0')
if grep -q "ProductVersion.*$version" <<<"$version_information"; then
  pass "the program carries its version, $version"
else
  fail "no version $version in the program's version information"
fi
manifest=$(manifest_of "$program")
manifest_says "the program" "$manifest" "runs as the user who starts it" 'level="asInvoker"'
manifest_says "the program" "$manifest" "is for Windows 10 and 11" "$windows_10_and_11"
manifest_says "the program" "$manifest" "is DPI-aware per monitor, version 2" '>PerMonitorV2</dpiAwareness>'
starts_and_closes "$program" "the program unpacked from the zip"
rm -rf "$folder"

# The installer asks for no administrator rights, and is sharp on a scaled
# screen; so is its uninstaller, checked once installed.
installer_says() {
  local what=$1 manifest
  manifest=$(manifest_of "$2")
  manifest_says "$what" "$manifest" "runs as the user who starts it" 'level="asInvoker"'
  manifest_says "$what" "$manifest" "is for Windows 10 and 11" "$windows_10_and_11"
  manifest_says "$what" "$manifest" "is DPI-aware" '>true</dpiAware>'
  manifest_says "$what" "$manifest" "is DPI-aware per monitor, version 2" '>PerMonitorV2,System</dpiAwareness>'
}
installer_says "the installer" "$installer"

before=$(snapshot)
wine "$installer" /S
install_dir=$(unix_path "$(windows_variable LOCALAPPDATA)\\Programs\\Kestrova")
shortcut=$(unix_path "$(windows_variable APPDATA)\\Microsoft\\Windows\\Start Menu\\Programs\\Kestrova.lnk")
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kestrova'

if diff <(cmake -E tar tf "$zip" | grep -v '/$' | sed 's|^Kestrova/||' | sort) \
        <(cd "$install_dir" && find . -type f ! -name uninstall.exe | sed 's|^\./||' | sort) >"$work/files.diff"; then
  pass "the installer put the zip's files in $install_dir"
else
  fail "the installed files differ from the zip's:"; cat "$work/files.diff"
fi
[ -f "$shortcut" ] && pass "the Start menu has an entry for Kestrova" || fail "no Start menu entry at $shortcut"
if grep -q 'uninstall.exe' <<<"$(wine reg query "$uninstall_key" /v UninstallString 2>/dev/null)"; then
  pass "the list of programs has Kestrova's uninstaller"
else
  fail "no uninstaller registered under $uninstall_key"
fi
grep -q "$version" <<<"$(wine reg query "$uninstall_key" /v DisplayVersion 2>/dev/null)" \
  && pass "it is listed as version $version" || fail "not listed as version $version"
starts_and_closes "$install_dir/kestrova.exe" "the installed program"
installer_says "the uninstaller" "$install_dir/uninstall.exe"

# NSIS's uninstaller runs from a copy of itself and returns at once.
wine "$install_dir/uninstall.exe" /S
for _ in $(seq 150); do
  [ -e "$install_dir" ] || break
  sleep 0.2
done
wineserver --wait
[ ! -e "$install_dir" ] && pass "the uninstaller removed $install_dir" || fail "$install_dir is still there: $(ls -A "$install_dir")"
[ ! -e "$shortcut" ] && pass "the uninstaller removed the Start menu entry" || fail "the Start menu entry is still there"
if wine reg query "$uninstall_key" >/dev/null 2>&1; then fail "$uninstall_key is still there"; else pass "the uninstaller unregistered itself"; fi
if diff <(echo "$before") <(snapshot) >"$work/left.diff"; then
  pass "nothing is left in the user's folders"
else
  fail "left behind in the user's folders:"; cat "$work/left.diff"
fi

echo "$failures failed"
[ "$failures" -eq 0 ]
