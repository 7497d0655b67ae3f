#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Kestrova as a page, build-web/kestrova.html: one file with the engine
# compiled to WebAssembly, opened from disk or served from any web server.
# With --tests, also what the page's tests drive the browsers with (npm's
# playwright-core and puppeteer-core, into build-web/node_modules), to run
# with: ctest --test-dir build-web
set -euo pipefail
cd "$(dirname "$0")/.."

tests=false
case "${1:-}" in
  "") ;;
  --tests) tests=true ;;
  *) echo "usage: build-web.sh [--tests]" >&2; exit 2 ;;
esac

bash scripts/install-deps.sh web
# Without --tests, build-web's tests are left as they were (off in a new one):
# the release command builds the page after the test command built its tests.
cmake -S . -B build-web -DCMAKE_TOOLCHAIN_FILE=web/wasm32-wasi.cmake -DKESTROVA_BUILD_UI=OFF \
  -DCMAKE_BUILD_TYPE=MinSizeRel $($tests && echo -DBUILD_TESTING=ON)
cmake --build build-web -j"$(nproc)"
if $tests; then
  bash scripts/install-deps.sh web-test
  cp tests/web/package.json tests/web/package-lock.json build-web/
  # The browsers are Debian's: nothing is downloaded.
  (cd build-web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi
echo "build-web: $(stat -c %s build-web/kestrova.html) bytes in build-web/kestrova.html"
