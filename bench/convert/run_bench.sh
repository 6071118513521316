#!/usr/bin/env bash
# Times our conversion of a 30 s 640x360 clip (H.264 + AAC) to .mp4 (the
# format item's preset: mpeg4 + aac) and to .flv (flv1 + mp3) against the
# ffmpeg command-line tool with the same settings, in one run, and prints
# the ratios ours / ffmpeg (target: at most 1.05). Each side runs ROUNDS
# times, alternating; the best time of each counts.
#
#   bench/convert/run_bench.sh [BUILD_DIR] [ROUNDS]
#
# Installs the ffmpeg package when it is missing (for this benchmark only).
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build-bench}
rounds=${2:-5}

if ! command -v ffmpeg >/dev/null; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends ffmpeg >/dev/null
fi

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTOLLIMAR_BUILD_BENCH=ON -DTOLLIMAR_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j2 --target convert_bench >/dev/null
bench="$build/bin/convert_bench"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bench" clip "$work/clip.mp4" 30 640x360 >/dev/null

seconds() {  # seconds a command takes, wall clock
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null 2>&1
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }'
}

best() { printf '%s\n' "$@" | sort -g | head -1; }

measure() {  # NAME EXT FFMPEG-OPTIONS...
  local name=$1 ext=$2
  shift 2
  local ours=() theirs=()
  for _ in $(seq "$rounds"); do
    ours+=("$(seconds "$bench" convert "$work/clip.mp4" "$work/ours$ext")")
    theirs+=("$(seconds ffmpeg -nostdin -y -loglevel error -i "$work/clip.mp4" "$@" "$work/theirs$ext")")
  done
  local o t
  o=$(best "${ours[@]}")
  t=$(best "${theirs[@]}")
  printf '%-22s ours %6.3f s  ffmpeg %6.3f s  ratio %.3f\n' "$name" "$o" "$t" "$(awk -v a="$o" -v b="$t" 'BEGIN { print a / b }')"
}

echo "30 s 640x360 clip, best of $rounds runs each ($(ffmpeg -version | head -1 | cut -d' ' -f1-3))"
measure ".mp4 (mpeg4 + aac)" .mp4 -c:v mpeg4 -c:a aac -f mp4
measure ".flv (flv1 + mp3)" .flv -c:v flv -c:a libmp3lame -f flv
