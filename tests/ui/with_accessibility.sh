#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a window test where Qt reports to assistive technology: on a private X
# server and session bus, with the accessibility bus that Qt's bridge joins.
# Xvfb picks a free display itself and says which once it is ready; each
# helper is stopped by its own process: the server and the accessibility bus
# (by its group), and the session bus ends with its command.
# usage: with_accessibility.sh TEST [ARGUMENTS...]
set -eu
ready=$(mktemp -d)
trap 'rm -rf "$ready"' EXIT
mkfifo "$ready/display"
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$ready/display" &
server=$!
read -r display <"$ready/display"
status=0
DISPLAY=":$display" dbus-run-session -- sh -c '
    setsid /usr/libexec/at-spi-bus-launcher --launch-immediately &
    bus=$!
    status=0
    QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$@" || status=$?
    kill -TERM -- "-$bus" 2>/dev/null || true
    exit "$status"' sh "$@" || status=$?
kill -TERM "$server" 2>/dev/null || true
wait "$server" 2>/dev/null || true
exit "$status"
