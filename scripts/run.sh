#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what building and running need, builds the program, and opens its
# window in the graphical session this is run from, as the user who runs it.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run.sh opens a window: run it from a graphical session (DISPLAY or WAYLAND_DISPLAY is not set)." >&2
  exit 1
fi

bash scripts/install-deps.sh run
# Everything the install rules take is built, the compressed manual page and
# changelog too: `cmake --install build` works afterwards. The tests are left
# as build/ was configured (off, unless asked for).
cmake -S . -B build
cmake --build build -j"$(nproc)"
exec build/ui/kestrova
