#!/usr/bin/env bash
# Installs what building and running need, builds the program, and opens its
# window in the graphical session this is run from, as the user who runs it.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run.sh opens a window: run it from a graphical session (DISPLAY or WAYLAND_DISPLAY is not set)." >&2
  exit 1
fi

bash scripts/install-deps.sh run
cmake -S . -B build -DBUILD_TESTING=OFF
cmake --build build -j"$(nproc)" --target kestrova
exec build/ui/kestrova
