#!/usr/bin/env bash
# Times tollmux-host writing 60 s of 320x240 RGB24 video at 25 fps with
# 44.1 kHz stereo PCM against ffmpeg stream-copying the same raw streams into
# ASF, in one run, and prints the ratio (target: at most 1.5).
#
# usage: bench/asfmux/run.sh [path/to/tollmux-host]
# Without a path the host is built in Release into build-bench/.
#
# FFmpeg's ASF muxer refuses uncompressed RGB video, so ffmpeg is handed the
# very same bytes declared as 480x240 YUY2 frames (230400 bytes a frame, like
# 320x240 RGB24): same frame count, frame size, rate and audio.
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
host="${1:-}"
if [ -z "$host" ]; then
  cmake -S "$root" -B "$root/build-bench" -DCMAKE_BUILD_TYPE=Release -DTOLLIMAR_BUILD_TESTS=OFF >/dev/null
  cmake --build "$root/build-bench" --target tollmux-host -j2 >/dev/null
  host="$root/build-bench/bin/tollmux-host"
fi

# ffmpeg is needed for the comparison only.
if ! command -v ffmpeg >/dev/null; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends ffmpeg >/dev/null
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
seconds=60

ffmpeg -v error -y -f lavfi -i "testsrc=size=320x240:rate=25:duration=$seconds" -pix_fmt rgb24 -f rawvideo "$work/video.rgb"
ffmpeg -v error -y -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=$seconds" -ac 2 -f s16le "$work/audio.pcm"

now() { date +%s.%N; }

run_host() {
  TMPDIR="$work" "$host" -o "$work/tollmux.asf" --seconds "$seconds" --size 320x240 --fps 25 >/dev/null
}

run_ffmpeg() {
  ffmpeg -v error -y -f rawvideo -pix_fmt yuyv422 -s 480x240 -r 25 -i "$work/video.rgb" \
    -f s16le -ar 44100 -ac 2 -i "$work/audio.pcm" -c copy "$work/ffmpeg.asf"
}

best_host=999999
best_ffmpeg=999999
for round in 1 2 3; do
  start=$(now); run_host; end=$(now)
  best_host=$(awk -v s="$start" -v e="$end" -v b="$best_host" 'BEGIN { d = e - s; print (d < b) ? d : b }')
  start=$(now); run_ffmpeg; end=$(now)
  best_ffmpeg=$(awk -v s="$start" -v e="$end" -v b="$best_ffmpeg" 'BEGIN { d = e - s; print (d < b) ? d : b }')
  sync
done

ratio=$(awk -v a="$best_host" -v b="$best_ffmpeg" 'BEGIN { printf "%.2f", a / b }')
printf 'tollmux-host: %.3f s (%s bytes)\n' "$best_host" "$(stat -c %s "$work/tollmux.asf")"
printf 'ffmpeg -c copy: %.3f s (%s bytes)\n' "$best_ffmpeg" "$(stat -c %s "$work/ffmpeg.asf")"
echo "ratio $ratio (target <= 1.5, best of 3 rounds)"
awk -v r="$ratio" 'BEGIN { exit (r <= 1.5) ? 0 : 1 }'
