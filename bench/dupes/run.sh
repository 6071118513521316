#!/usr/bin/env bash
# Duplicate scan against util-linux hardlink -n -c (and fdupes, jdupes), name
# mode, and the shredder against shred, warm cache.
#   bench/dupes/run.sh [path/to/tollimar-cli]
# Without an argument a release tollimar-cli is built in build-bench/.
# BENCH_DIR (tree folder), BENCH_RUNS (timed runs, best kept), BENCH_KEEP=1
# (keep the trees for the next run), BENCH_ONLY_HARDLINK=1 (the content-mode
# comparison with hardlink alone).
set -euo pipefail
cd "$(dirname "$0")/../.."

missing=()
for tool in fdupes jdupes; do command -v "$tool" > /dev/null || missing+=("$tool"); done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get -o APT::Sandbox::User=root install -y "${missing[@]}" ||
    echo "could not install ${missing[*]}: timing without them" >&2
fi

cli="${1:-}"
if [ -z "$cli" ]; then
  cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DTOLLIMAR_BUILD_TESTS=OFF > /dev/null
  cmake --build build-bench -j2 --target tollimar-cli > /dev/null
  cli=build-bench/bin/tollimar-cli
fi
exec python3 bench/dupes/bench_dupes.py "$cli"
