#!/usr/bin/env python3
"""Times `tollimar-cli dupes` against fdupes and jdupes on the same tree, warm
cache, in one run; then name mode on 200,000 files and the shredder against
`shred -n 2 -u`. Prints the figures and the ratios against the targets."""

import os
import random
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


def build_content_tree(root):
    """20,000 files: 1,000 sizes shared by all of them, 1,000 contents held by
    4 files each (3,000 true duplicates), and four files of 100 MB, two of
    them equal and two of the same size that differ at their first or last
    byte."""
    rnd = random.Random(20091)
    sizes = [rnd.randrange(256, 32 * 1024) for _ in range(1000)]
    n = 0
    for group in range(1000):
        data = rnd.randbytes(sizes[group])
        for copy in range(4):
            write(os.path.join(root, folder_of(n), f"dup{group}_{copy}.bin"), data)
            n += 1
    while n < 20000 - 4:
        write(os.path.join(root, folder_of(n), f"file{n}.dat"), rnd.randbytes(sizes[n % 1000]))
        n += 1
    block = rnd.randbytes(MB)
    big = block * 100
    write(os.path.join(root, "big", "movie_a.avi"), big)
    write(os.path.join(root, "big2", "movie_a_copy.avi"), big)
    write(os.path.join(root, "big", "movie_b.avi"), big[:-1] + b"x")
    write(os.path.join(root, "big2", "movie_c.avi"), b"x" + big[1:])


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


def duplicates_found(command, json_groups):
    out = subprocess.run(command, capture_output=True, text=True, check=True).stdout
    if json_groups:
        import json
        return sum(json.loads(line)["Count"] - 1 for line in out.splitlines() if line)
    return sum(max(len(block.splitlines()) - 1, 0) for block in out.strip().split("\n\n"))


def main():
    os.makedirs(WORK, exist_ok=True)
    tree = ready(os.path.join(WORK, "content"), build_content_tree)
    ours = [CLI, "dupes", "--by", "content", "--class", "all", tree]
    print("duplicates found (copies beyond the first): tollimar %d" %
          duplicates_found([CLI, "--json"] + ours[1:], True))
    t_ours = best_time(ours)
    print(f"content mode, 20,000 files, warm cache, best of {RUNS}:")
    print(f"  {' '.join(ours[:-1])} TREE   {t_ours:7.3f} s")
    for peer, target in (("fdupes", 1.0), ("jdupes", 1.5)):
        if not shutil.which(peer):
            print(f"  {peer}: not installed, no comparison")
            continue
        command = [peer, "-r", tree]
        found = duplicates_found(command, False)
        t_peer = best_time(command)
        print(f"  {peer} -r TREE{'':35} {t_peer:7.3f} s   ours/{peer} = {t_ours / t_peer:.2f} "
              f"(target <= {target:.2f}; {peer} found {found})")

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
