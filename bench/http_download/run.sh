#!/bin/sh
# Downloads a 1 GiB body from a local server into a file, once with
# HttpGetToStream and once with `curl -s -o FILE`, a few rounds each, and
# compares the best throughputs. Passes when ours is at least 0.9 of curl's
# and our peak resident memory stays under 64 MiB.
#   bench/http_download/run.sh [build folder, default build-bench]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build-bench}
bytes=$((1024 * 1024 * 1024))
rounds=3

if ! command -v curl >/dev/null 2>&1; then
  apt-get install -y curl >/dev/null
fi
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTOLLIMAR_BUILD_BENCH=ON \
  -DTOLLIMAR_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j2 --target http_download_bench >/dev/null
bench="$build/bin/http_download_bench"

work=$(mktemp -d)
mkfifo "$work/server-input" "$work/server-output"
"$bench" serve "$bytes" <"$work/server-input" >"$work/server-output" &
server=$!
exec 3>"$work/server-input"   # the server ends when this closes
cleanup() { exec 3>&-; wait "$server" 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
read -r url <"$work/server-output" || true
[ -n "$url" ] || { echo "the server did not start" >&2; exit 1; }
export http_proxy= HTTP_PROXY= no_proxy=

now() { date +%s.%N; }
best_ours=0; best_curl=0; peak_kib=0
i=0
while [ $i -lt $rounds ]; do
  start=$(now)
  curl -s -o "$work/curl.out" "$url"
  curl_s=$(echo "$(now) - $start" | bc -l)
  [ "$(stat -c %s "$work/curl.out")" -eq "$bytes" ] || { echo "curl got a short file" >&2; exit 1; }
  rm -f "$work/curl.out"

  set -- $("$bench" fetch "$url" "$work/ours.out")
  ours_s=$2; rss=$4
  [ "$(stat -c %s "$work/ours.out")" -eq "$bytes" ] || { echo "HttpGetToStream got a short file" >&2; exit 1; }
  rm -f "$work/ours.out"

  best_curl=$(echo "c = $bytes / $curl_s / 1048576; if (c > $best_curl) c else $best_curl" | bc -l)
  best_ours=$(echo "o = $bytes / $ours_s / 1048576; if (o > $best_ours) o else $best_ours" | bc -l)
  [ "$rss" -gt "$peak_kib" ] && peak_kib=$rss
  i=$((i + 1))
done

ratio=$(echo "$best_ours / $best_curl" | bc -l)
printf 'curl -s -o:      %8.1f MiB/s\n' "$best_curl"
printf 'HttpGetToStream: %8.1f MiB/s\n' "$best_ours"
printf 'throughput ratio (ours / curl): %.3f (needs >= 0.9)\n' "$ratio"
printf 'peak RSS of HttpGetToStream process: %.1f MiB (needs < 64)\n' "$(echo "$peak_kib / 1024" | bc -l)"
pass=$(echo "$ratio >= 0.9 && $peak_kib < 65536" | bc -l)
[ "$pass" -eq 1 ] && echo PASS || { echo FAIL; exit 1; }
