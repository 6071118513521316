#!/usr/bin/env bash
# Installs what is missing, builds Tollimar (release) and starts it.
# Arguments are passed to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DTOLLIMAR_BUILD_TESTS=OFF > /dev/null
cmake --build build -j"$(nproc)"
if [ $# -eq 0 ]; then set -- --help; fi
exec build/bin/tollimar-cli "$@"
