#!/usr/bin/env python3
"""Conversion speed, processor time and peak memory against the ffmpeg tool.

Makes a 60 s 640x360 clip (H.264 + AAC) and converts it with our converter
(the format item's preset) and with the ffmpeg tool using the same codecs and
settings, alternating the two ROUNDS times. For each format it prints the
median wall time, the median processor time (user + system) and the largest
peak resident memory of each side, the ratios ours / ffmpeg, the output sizes
and the PSNR of each output against the clip.

    bench/convert/run.sh [--build DIR] [--rounds N] [--seconds S]

Goals: .mp4 and .flv at most 0.75 of the tool's wall time, no format above
1.05, peak memory under 150 MiB.
"""

import argparse
import os
import pathlib
import re
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parents[2]

# Extension, and the ffmpeg tool's arguments for the same codecs and settings
# as the format item's preset.
FORMATS = [
    (".mp4", ["-c:v", "mpeg4", "-c:a", "aac", "-f", "mp4"]),
    (".flv", ["-c:v", "flv", "-c:a", "libmp3lame", "-ar", "44100", "-f", "flv"]),
    (".avi", ["-c:v", "wmv2", "-c:a", "libmp3lame", "-f", "avi"]),
    (".mp3", ["-vn", "-c:a", "libmp3lame", "-ar", "44100", "-b:a", "64k", "-f", "mp3"]),
]


def run_measured(command):
    """Runs a command; returns (wall s, processor s, peak resident MiB)."""
    start = time.perf_counter()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.perf_counter() - start
    process.returncode = os.waitstatus_to_exitcode(status)
    errors = process.stderr.read().decode(errors="replace")
    process.stderr.close()
    if process.returncode != 0:
        sys.exit(f"{command[0]} failed ({process.returncode}): {errors.strip()}")
    return wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024


def psnr(path, reference):
    result = subprocess.run(["ffmpeg", "-nostdin", "-i", path, "-i", reference, "-lavfi", "[0:v][1:v]psnr",
                             "-f", "null", "-"], capture_output=True, text=True)
    found = re.search(r"PSNR .*average:([0-9.]+|inf)", result.stderr)
    return found.group(1) if found else "-"


def build(build_dir):
    subprocess.run(["cmake", "-S", str(ROOT), "-B", str(build_dir), "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
                    "-DTOLLIMAR_BUILD_BENCH=ON", "-DTOLLIMAR_BUILD_TESTS=OFF"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", str(build_dir), "-j2", "--target", "convert_bench"], check=True,
                   stdout=subprocess.DEVNULL)
    return build_dir / "bin" / "convert_bench"


def measure(extension, ours, theirs, rounds):
    runs = {"ours": [], "theirs": []}
    for _ in range(rounds):
        runs["ours"].append(run_measured(ours))
        runs["theirs"].append(run_measured(theirs))
    figures = {}
    for side, times in runs.items():
        figures[side] = (statistics.median(t[0] for t in times), statistics.median(t[1] for t in times),
                         max(t[2] for t in times))
    (ow, oc, om), (tw, tc, tm) = figures["ours"], figures["theirs"]
    print(f"{extension:5} wall {ow:6.2f} s / {tw:6.2f} s = {ow / tw:4.2f} | "
          f"cpu {oc:6.2f} s / {tc:6.2f} s = {oc / tc:4.2f} | "
          f"peak {om:5.0f} MiB / {tm:5.0f} MiB = {om / tm:4.2f}", end="")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", type=pathlib.Path, default=ROOT / "build-bench")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--seconds", type=int, default=60)
    parser.add_argument("--formats", default=",".join(f[0] for f in FORMATS))
    args = parser.parse_args()

    bench = build(args.build.resolve())
    wanted = set(args.formats.split(","))
    with tempfile.TemporaryDirectory() as work:
        clip = os.path.join(work, "clip.mp4")
        subprocess.run([str(bench), "clip", clip, str(args.seconds), "640x360"], check=True, stdout=subprocess.DEVNULL)
        version = subprocess.run(["ffmpeg", "-version"], capture_output=True, text=True).stdout.split("\n")[0]
        print(f"{args.seconds} s 640x360 clip (H.264 + AAC), median of {args.rounds} alternating runs, "
              f"ours / {version[:22]}; {os.cpu_count()} cores")
        for extension, tool_args in FORMATS:
            if extension not in wanted:
                continue
            mine = os.path.join(work, "ours" + extension)
            tool = os.path.join(work, "theirs" + extension)
            measure(extension, [str(bench), "convert", clip, mine],
                    ["ffmpeg", "-nostdin", "-y", "-loglevel", "error", "-i", clip] + tool_args + [tool],
                    args.rounds)
            size = os.path.getsize(mine) / os.path.getsize(tool)
            quality = "" if extension == ".mp3" else f" | PSNR {psnr(mine, clip)} / {psnr(tool, clip)} dB"
            print(f" | size {size:4.2f}{quality}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
