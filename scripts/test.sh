#!/usr/bin/env bash
# Installs what is missing, builds everything from scratch and runs every test.
#   scripts/test.sh              the normal run (what CI runs)
#   scripts/test.sh --sanitize   the same under AddressSanitizer + UBSan
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

build=build-test
flags=(-DCMAKE_BUILD_TYPE=Debug -DTOLLIMAR_WERROR=ON)
if [ "${1:-}" = "--sanitize" ]; then
  build=build-asan
  flags+=(-DTOLLIMAR_SANITIZE=ON)
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fi

rm -rf "$build"
cmake -S . -B "$build" "${flags[@]}"
cmake --build "$build" -j"$(nproc)"
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" --timeout 300
