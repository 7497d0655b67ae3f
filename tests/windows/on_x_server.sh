#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command on a private X server, in a Wine prefix of its own copied
# from the tests' one, so that Wine draws real windows there; then stops the
# prefix's Wine server and the X server, each by its own prefix or process.
#   on_x_server.sh PREFIX COMMAND [ARGUMENT...]
# The command finds the prefix in WINEPREFIX and the display in DISPLAY. With
# KESTROVA_WINDOWS_VERSION set (win11, say), the prefix reports that Windows.
set -uo pipefail
template=$1
shift
"$(dirname "$0")/make_prefix.sh" "$template" || exit 1

work=$(mktemp -d)
ready=$work/display
mkfifo "$ready"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$ready" &
server=$!
read -r display <"$ready"
cp -a "$template" "$work/prefix"
if [ -n "${KESTROVA_WINDOWS_VERSION:-}" ]; then
  DISPLAY=":$display" WINEPREFIX="$work/prefix" WINEDEBUG=-all \
    wine reg add 'HKCU\Software\Wine' /v Version /d "$KESTROVA_WINDOWS_VERSION" /f >/dev/null 2>&1
  WINEPREFIX="$work/prefix" wineserver --wait
fi

status=0
DISPLAY=":$display" WINEPREFIX="$work/prefix" "$@" || status=$?

WINEPREFIX="$work/prefix" wineserver --kill 2>/dev/null
kill -TERM "$server" 2>/dev/null
wait "$server" 2>/dev/null
rm -rf "$work"
exit "$status"
