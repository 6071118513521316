#!/usr/bin/env python3
"""Conversion speed against the ffmpeg command-line tool.

Times our conversion of a 30 s 640x360 clip (H.264 + AAC) to .mp4 (the format
item's preset: mpeg4 + aac) and to .flv (flv1 + mp3) against the ffmpeg tool
with the same settings, in one run, and prints the ratios ours / ffmpeg
(target: at most 1.05). The two sides alternate ROUNDS times; for each the
best wall-clock time and the best processor time (user + system of the
process) count, the second being the steadier figure on a busy machine.

    bench/convert/run_bench.py [--build DIR] [--rounds N]

Installs the ffmpeg package when it is missing (for this benchmark only).
"""

import argparse
import os
import pathlib
import resource
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parents[2]


def run_timed(command):
    """Runs a command; returns (wall seconds, processor seconds)."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return wall, cpu


def ensure_ffmpeg():
    if shutil.which("ffmpeg"):
        return
    sudo = [] if os.geteuid() == 0 else ["sudo"]
    subprocess.run(sudo + ["apt-get", "install", "-y", "-qq", "--no-install-recommends", "ffmpeg"],
                   check=True, stdout=subprocess.DEVNULL)


def build(build_dir):
    subprocess.run(["cmake", "-S", str(ROOT), "-B", str(build_dir), "-DCMAKE_BUILD_TYPE=Release",
                    "-DTOLLIMAR_BUILD_BENCH=ON", "-DTOLLIMAR_BUILD_TESTS=OFF"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", str(build_dir), "-j2", "--target", "convert_bench"], check=True,
                   stdout=subprocess.DEVNULL)
    return build_dir / "bin" / "convert_bench"


def measure(name, ours, theirs, rounds):
    results = {"ours": [], "theirs": []}
    for _ in range(rounds):
        results["ours"].append(run_timed(ours))
        results["theirs"].append(run_timed(theirs))
    best = {side: (min(w for w, _ in times), min(c for _, c in times)) for side, times in results.items()}
    (ow, oc), (tw, tc) = best["ours"], best["theirs"]
    print(f"{name:20} wall: ours {ow:6.3f} s ffmpeg {tw:6.3f} s ratio {ow / tw:5.3f} | "
          f"cpu: ours {oc:6.3f} s ffmpeg {tc:6.3f} s ratio {oc / tc:5.3f}")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", type=pathlib.Path, default=ROOT / "build-bench")
    parser.add_argument("--rounds", type=int, default=5)
    args = parser.parse_args()

    ensure_ffmpeg()
    bench = build(args.build.resolve())
    with tempfile.TemporaryDirectory() as work:
        clip = os.path.join(work, "clip.mp4")
        subprocess.run([str(bench), "clip", clip, "30", "640x360"], check=True, stdout=subprocess.DEVNULL)
        version = subprocess.run(["ffmpeg", "-version"], capture_output=True, text=True).stdout.split("\n")[0]
        print(f"30 s 640x360 clip (H.264 + AAC), best of {args.rounds} alternating runs; {version[:30]}")
        ffmpeg = ["ffmpeg", "-nostdin", "-y", "-loglevel", "error", "-i", clip]
        measure(".mp4 (mpeg4 + aac)", [str(bench), "convert", clip, os.path.join(work, "ours.mp4")],
                ffmpeg + ["-c:v", "mpeg4", "-c:a", "aac", "-f", "mp4", os.path.join(work, "theirs.mp4")], args.rounds)
        measure(".flv (flv1 + mp3)", [str(bench), "convert", clip, os.path.join(work, "ours.flv")],
                ffmpeg + ["-c:v", "flv", "-c:a", "libmp3lame", "-f", "flv", os.path.join(work, "theirs.flv")],
                args.rounds)
    return 0


if __name__ == "__main__":
    sys.exit(main())
