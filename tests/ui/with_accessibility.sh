#!/bin/sh
# Runs a window test where Qt reports to assistive technology: on a private X
# server and session bus, with the accessibility bus that Qt's bridge joins.
# Each is stopped by its own process: xvfb-run stops its server, the session
# bus ends with its command, and the accessibility bus is killed by its group.
# usage: with_accessibility.sh TEST [ARGUMENTS...]
set -eu
exec xvfb-run --auto-servernum --server-args="-screen 0 800x600x24 -nolisten tcp" \
    dbus-run-session -- sh -c '
        setsid /usr/libexec/at-spi-bus-launcher --launch-immediately &
        bus=$!
        status=0
        QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$@" || status=$?
        kill -TERM -- "-$bus" 2>/dev/null || true
        exit "$status"' sh "$@"
