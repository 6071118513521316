#!/usr/bin/env bash
# Conversion speed, processor time and peak memory against the ffmpeg tool.
#   bench/convert/run.sh [--rounds N] [--seconds S]
# Installs the ffmpeg package when it is missing (for this benchmark only)
# and builds a release convert_bench in build-bench/.
set -euo pipefail
cd "$(dirname "$0")/../.."

if ! command -v ffmpeg > /dev/null; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get -o APT::Sandbox::User=root install -y -qq \
    --no-install-recommends ffmpeg > /dev/null
fi
exec python3 bench/convert/run_bench.py "$@"
