#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Draws the real window offscreen at scale 1 and writes docs/kestrova-window.png,
# the README's picture, with where each control lies; window_picture_tests
# checks the picture against the window as drawn.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh test
cmake -S . -B build -DBUILD_TESTING=ON
cmake --build build -j"$(nproc)" --target window_picture_tests
QT_QPA_PLATFORM=offscreen KESTROVA_WRITE_WINDOW_PICTURE="$PWD/docs/kestrova-window.png" \
  build/tests/ui/window_picture_tests
echo "wrote docs/kestrova-window.png"
