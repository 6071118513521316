#!/usr/bin/env bash
# Download benchmark of tollimar-cli against curl in one run (see
# cli_download_bench.py). Build tollimar-cli in Release first:
#   cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release
#   cmake --build build-release -j2 --target tollimar-cli
#   bench/cli_download/cli_download_bench.sh build-release/bin/tollimar-cli [SIZE_MIB] [ROUNDS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cli=${1:-build-release/bin/tollimar-cli}
# The peer and the terminal wrapper are needed by the benchmark only.
command -v curl >/dev/null || { apt-get update -qq && apt-get install -y -qq curl; }
command -v script >/dev/null || { apt-get update -qq && apt-get install -y -qq bsdutils; }
[ -x /usr/bin/time ] || { apt-get update -qq && apt-get install -y -qq time; }
exec python3 "$here/cli_download_bench.py" "$cli" "${@:2}"
