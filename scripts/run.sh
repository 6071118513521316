#!/usr/bin/env bash
# Installs what is missing, builds Tollimar (release) and starts the windowed
# program. Arguments are passed to it. Without a display it says so and shows
# the command-line program's help instead.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DTOLLIMAR_BUILD_TESTS=OFF > /dev/null
cmake --build build -j"$(nproc)"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found (DISPLAY and WAYLAND_DISPLAY are empty): the window cannot be shown." >&2
  echo "The same engine without windows is build/bin/tollimar-cli:" >&2
  exec build/bin/tollimar-cli --help
fi
exec build/bin/tollimar "$@"
