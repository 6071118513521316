#!/usr/bin/env python3
"""Times `tollimar-cli download` of a large file from a local HTTP server
against `curl -s -o` in the same run, and records peak resident memory.

usage: cli_download_bench.py TOLLIMAR_CLI [SIZE_MIB] [ROUNDS]

The files live in /dev/shm when it exists (BENCH_DIR overrides), so the
disk's write-back, which throttles whichever writer it meets, does not decide
the figures.

Three measurements per round, interleaved: curl -s -o FILE; tollimar-cli
download URL -o FILE with standard output not a terminal (log lines only);
the same inside script(1), so standard output is a terminal and the progress
line is drawn. The server sends the file with sendfile(2), so the clients
are what is measured. Prints the median throughputs, the ratios and the
peak RSS, and exits 1 when a figure misses its target.
"""
import http.server
import os
import shlex
import socketserver
import statistics
import subprocess
import sys
import tempfile
import threading
import time

RATIO_PLAIN = 0.90
RATIO_TERMINAL = 0.85
RSS_LIMIT_MIB = 64


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    path_on_disk = None

    def do_GET(self):
        size = os.path.getsize(self.path_on_disk)
        self.send_response(200)
        self.send_header("Content-Type", "video/x-flv")
        self.send_header("Content-Length", str(size))
        self.end_headers()
        with open(self.path_on_disk, "rb") as data:
            try:
                self.connection.sendfile(data)
            except (BrokenPipeError, ConnectionResetError):
                pass

    def log_message(self, *args):
        pass


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True


def make_file(path, size_mib):
    piece = os.urandom(1 << 20)
    with open(path, "wb") as out:
        for _ in range(size_mib):
            out.write(piece)


def timed(argv, env, output, work):
    """Runs argv under GNU time; returns (seconds, peak RSS in KiB, bytes
    written). GNU time reports the peak of the command and of the processes
    it waited for, and starts small, unlike a fork of this script."""
    if os.path.exists(output):
        os.remove(output)
    rss_file = os.path.join(work, "rss")
    start = time.monotonic()
    result = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", rss_file] + argv, env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    seconds = time.monotonic() - start
    if result.returncode != 0:
        sys.exit(f"failed ({result.returncode}): {' '.join(argv)}")
    with open(rss_file) as text:
        peak = int(text.read().split()[-1])
    os.remove(rss_file)
    size = os.path.getsize(output)
    os.remove(output)
    return seconds, peak, size


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    cli = os.path.abspath(sys.argv[1])
    size_mib = int(sys.argv[2]) if len(sys.argv) > 2 else 1024
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    base = os.environ.get("BENCH_DIR") or ("/dev/shm" if os.path.isdir("/dev/shm") else None)
    work = tempfile.mkdtemp(prefix="cli_download_bench-", dir=base)
    source = os.path.join(work, "served.flv")
    make_file(source, size_mib)
    Handler.path_on_disk = source
    server = Server(("127.0.0.1", 0), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    url = f"http://127.0.0.1:{server.server_address[1]}/video.flv"
    home = os.path.join(work, "home") + "/"
    os.makedirs(home)
    env = dict(os.environ, TOLLIMAR_HOME=home)
    for name in ("http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"):
        env.pop(name, None)
    output = os.path.join(work, "out.flv")
    cli_argv = [cli, "download", url, "-o", output]
    runs = {
        "curl -s -o": ["curl", "-s", "-o", output, url],
        "tollimar-cli": cli_argv,
        "tollimar-cli on a terminal": ["script", "-qefc", shlex.join(cli_argv), "/dev/null"],
    }
    seconds = {name: [] for name in runs}
    rss = {name: 0 for name in runs}
    expected = size_mib << 20
    for _ in range(rounds):
        for name, argv in runs.items():
            spent, peak, size = timed(argv, env, output, work)
            if size != expected:
                sys.exit(f"{name}: wrote {size} bytes, expected {expected}")
            seconds[name].append(spent)
            rss[name] = max(rss[name], peak)
    server.shutdown()
    os.remove(source)

    throughput = {name: size_mib / statistics.median(values) for name, values in seconds.items()}
    print(f"{size_mib} MiB from 127.0.0.1, median of {rounds} rounds")
    for name in runs:
        print(f"  {name:28s} {throughput[name]:8.1f} MiB/s   peak RSS {rss[name] / 1024:6.1f} MiB")
    plain = throughput["tollimar-cli"] / throughput["curl -s -o"]
    terminal = throughput["tollimar-cli on a terminal"] / throughput["curl -s -o"]
    print(f"  ratio tollimar-cli / curl:             {plain:.3f} (target >= {RATIO_PLAIN})")
    print(f"  ratio tollimar-cli on a terminal / curl: {terminal:.3f} (target >= {RATIO_TERMINAL})")
    print(f"  tollimar-cli peak RSS: {rss['tollimar-cli'] / 1024:.1f} MiB (target < {RSS_LIMIT_MIB})")
    ok = plain >= RATIO_PLAIN and terminal >= RATIO_TERMINAL and rss["tollimar-cli"] / 1024 < RSS_LIMIT_MIB
    os.rmdir(home)
    os.rmdir(work)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
