#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and runs every test: the engine, the window
# tests and the soaks once more under AddressSanitizer, LeakSanitizer and
# UndefinedBehaviorSanitizer, then the whole program (the soak's memory judged
# there, in the release build); Kestrova as a page, in Chromium and Firefox;
# on Debian 12, Kestrova for Windows too, under Wine; and last the release
# command, which makes the files a learner downloads and checks each of them.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

bash scripts/install-deps.sh test

# The house style first: it takes a second and says at once what is off.
find engine ui tests bench web \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 clang-format --dry-run -Werror
echo "clang-format: every C++ source is in the house style"

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DBUILD_TESTING=ON \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake --build build-sanitize -j"$jobs" --target engine_tests input_box_tests main_window_tests radical_chart_panel_tests soak_tests \
  input_method_soak_tests accessibility_tests window_picture_tests
# A leak fails the test that made it, as its program ends.
ASAN_OPTIONS=detect_leaks=1 ctest --test-dir build-sanitize --output-on-failure -j"$jobs" -L 'engine|window'
grep -h '^random sequence:\|^soak:\|^input method soak:' build-sanitize/Testing/Temporary/LastTest.log || true

cmake -S . -B build -DBUILD_TESTING=ON
cmake --build build -j"$jobs"

# Kestrova for Windows is built in a kept Debian 13 root, whose Qt 6.8 lends
# the build its host tools (scripts/build-windows.sh), and tested here under
# Wine 8. A new machine makes that root and that Qt first, some 27 minutes on
# two cores: they are made while the tests below run, at a low priority, since
# they mostly wait on their sessions.
windows=false
if [ "$(. /etc/os-release && echo "$VERSION_ID")" = 12 ]; then
  windows=true
  bash scripts/install-deps.sh windows
  qt_log=$(mktemp)
  # In a process group of its own, ended with the script whatever happens.
  setsid nice -n 19 bash scripts/make-windows-qt.sh >/dev/null 2>"$qt_log" &
  qt_maker=$!
  trap 'kill -- -"$qt_maker" 2>/dev/null || true; rm -f "$qt_log"' EXIT
fi

# Two sessions at a time: each mostly waits on its input method, desktop or
# screen reader, and two at once pass on a two-core machine. The Wine tests
# below stay one at a time.
ctest --test-dir build --output-on-failure --parallel 2

# Kestrova as a page: the engine built for WebAssembly and its tests, then the
# page in Chromium, Firefox ESR and WebKitGTK, typed through IBus and fcitx5,
# and Orca through Chromium and Firefox.
bash scripts/build-web.sh --tests
ctest --test-dir build-web --output-on-failure --parallel 2

if $windows; then
  wait "$qt_maker" || { cat "$qt_log" >&2; exit 1; }
  cat "$qt_log" >&2
  bash scripts/build-windows.sh
  ctest --test-dir build-windows --output-on-failure
else
  echo "windows: Kestrova for Windows is tested on Debian 12 alone, under Wine 8: under Debian 13's Wine 10 the window's own picture of itself (grab) lacks the edges of the focused box's frame that the screen shows"
fi

# Last, the release command: every file a learner downloads, made into dist/
# and checked as they get it (on Debian 13, that release's .deb and the page).
bash scripts/release.sh
