#!/usr/bin/env bash
# Installs what is missing, builds, and prints the benchmark's figures:
# the drill's operations, then Kestrova against the bare floor window.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh bench
cmake -S . -B build
cmake --build build -j"$(nproc)" --target kestrova floor_window drill_benchmark

build/bench/drill_benchmark
# Debian's own python3: python3-xlib lives there.
/usr/bin/python3 bench/measure_startup.py build/ui/kestrova build/bench/floor_window "${ROUNDS:-5}"
