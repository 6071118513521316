#!/usr/bin/env python3
"""Times `tollimar-cli dupes --by content` against util-linux `hardlink -n -c`
(which finds the same extra copies) on one tree, warm cache, in one run, and
prints the ratio; then fdupes and jdupes where installed, name mode on
200,000 files and the shredder against `shred -n 2 -u`."""

import json
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import time

CLI = sys.argv[1]
WORK = os.environ.get("BENCH_DIR") or os.path.join(tempfile.gettempdir(), "tollimar-bench-dupes")
RUNS = int(os.environ.get("BENCH_RUNS", "3"))
MB = 1 << 20


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def folder_of(i):
    return os.path.join(f"d{i % 20:02d}", f"s{(i // 20) % 10:02d}")


def build_copies_tree(root):
    """8,000 files of 1 to 32 KB, a quarter of them extra copies of others,
    and three files of 50 MiB: two equal, one of the same size that differs
    at its last byte."""
    rnd = random.Random(20091)
    originals = [rnd.randbytes(rnd.randrange(1024, 32 * 1024)) for _ in range(6000)]
    n = 0
    for data in originals:
        write(os.path.join(root, folder_of(n), f"file{n}.dat"), data)
        n += 1
    for copy in range(2000):
        write(os.path.join(root, folder_of(n), f"copy{copy}.dat"), originals[copy * 3])
        n += 1
    big = rnd.randbytes(MB) * 50
    write(os.path.join(root, "big", "movie_a.avi"), big)
    write(os.path.join(root, "big2", "movie_a_copy.avi"), big)
    write(os.path.join(root, "big", "movie_b.avi"), big[:-1] + bytes([big[-1] ^ 1]))


def build_name_tree(root):
    """200,000 empty files in 400 folders; every name is held by 4 files."""
    for folder in range(400):
        path = os.path.join(root, f"n{folder:03d}")
        os.makedirs(path)
        for i in range(500):
            open(os.path.join(path, f"name{(folder % 100) * 500 + i}.txt"), "wb").close()


def ready(root, build):
    marker = root + ".done"
    if not os.path.exists(marker):
        shutil.rmtree(root, ignore_errors=True)
        print(f"building {root} ...", flush=True)
        build(root)
        open(marker, "w").close()
    return root


def best_time(command):
    subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    best = None
    for _ in range(RUNS):
        start = time.perf_counter()
        subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    return best


def our_extra_copies(tree):
    out = subprocess.run([CLI, "--json", "dupes", "--by", "content", "--class", "all", tree],
                         capture_output=True, text=True, check=True).stdout
    return sum(json.loads(line)["Count"] - 1 for line in out.splitlines() if line)


def hardlink_extra_copies(command):
    out = subprocess.run(command + ["-v"], capture_output=True, text=True).stdout
    match = re.search(r"Linked:\s+(\d+)", out)
    return int(match.group(1)) if match else -1


def compare_with_hardlink(tree):
    ours = [CLI, "dupes", "--by", "content", "--class", "all", tree]
    peer = ["hardlink", "-n", "-c", tree]
    print(f"content mode, 8,000 small files and three of 50 MiB, warm cache, best of {RUNS}:")
    print(f"  extra copies found: tollimar {our_extra_copies(tree)}, "
          f"hardlink {hardlink_extra_copies(peer)}")
    t_ours = best_time(ours)
    print(f"  tollimar-cli dupes --by content --class all TREE   {t_ours:7.3f} s")
    if not shutil.which("hardlink"):
        print("  hardlink: not installed, no comparison")
        return
    t_peer = best_time(peer)
    print(f"  hardlink -n -c TREE                                {t_peer:7.3f} s")
    print(f"  ours/hardlink = {t_ours / t_peer:.2f} (target <= 1.00)")


def compare_with_fdupes(tree):
    ours = [CLI, "dupes", "--by", "content", "--class", "all", tree]
    t_ours = best_time(ours)
    for peer in ("fdupes", "jdupes"):
        if not shutil.which(peer):
            print(f"  {peer}: not installed, no comparison")
            continue
        t_peer = best_time([peer, "-r", tree])
        print(f"  {peer} -r TREE {t_peer:7.3f} s   ours/{peer} = {t_ours / t_peer:.2f}")


def main():
    os.makedirs(WORK, exist_ok=True)
    tree = ready(os.path.join(WORK, "copies"), build_copies_tree)
    compare_with_hardlink(tree)
    if os.environ.get("BENCH_ONLY_HARDLINK"):
        return
    compare_with_fdupes(tree)

    names = ready(os.path.join(WORK, "names"), build_name_tree)
    t_names = best_time([CLI, "dupes", "--by", "name", "--class", "all", names])
    print(f"name mode, 200,000 files: {t_names:.3f} s (target < 2 s)")

    shred_dir = os.path.join(WORK, "shred")
    os.makedirs(shred_dir, exist_ok=True)
    times = {}
    for tool, command in (("tollimar", [CLI, "shred"]), ("shred", ["shred", "-n", "2", "-u"])):
        path = os.path.join(shred_dir, "victim.bin")
        with open(path, "wb") as f:
            f.truncate(512 * MB)
            f.seek(0)
            f.write(b"\1" * MB)
        os.sync()
        start = time.perf_counter()
        subprocess.run(command + [path], check=True, stdout=subprocess.DEVNULL)
        times[tool] = time.perf_counter() - start
    print(f"shred 512 MiB: tollimar-cli shred {times['tollimar']:.3f} s, shred -n 2 -u "
          f"{times['shred']:.3f} s, ratio {times['tollimar'] / times['shred']:.2f} (target <= 1.20)")

    if not os.environ.get("BENCH_KEEP"):
        shutil.rmtree(WORK, ignore_errors=True)


if __name__ == "__main__":
    main()
