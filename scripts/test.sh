#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the engine once more
# under AddressSanitizer and UndefinedBehaviorSanitizer, then the whole program.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

bash scripts/install-deps.sh

cmake -S . -B build-sanitize -DKESTROVA_BUILD_UI=OFF -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake --build build-sanitize -j"$jobs"
ctest --test-dir build-sanitize --output-on-failure -j"$jobs"
grep -h '^random sequence:' build-sanitize/Testing/Temporary/LastTest.log || true

cmake -S . -B build
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure
