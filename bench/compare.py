#!/usr/bin/env python3
"""Runs every benchmark and every peer script, then prints how we compare.

Each BENCH_DIR/*_bench is a Google Benchmark program, run under a private X
server; each PEERS_DIR/*.py is a peer script (Pillow, numpy, ...) that
prints a JSON list of {"name": ..., "seconds": ...} for the same cases. A
case measured on both sides gets a line with the ratio ours / peer.
"""
import glob
import json
import os
import re
import subprocess
import sys
import tempfile

UNIT_SECONDS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}

# The peers need Debian's python3-pil and python3-numpy, which belong to the
# system's interpreter whatever python3 comes first on PATH.
PEER_PYTHON = "/usr/bin/python3"


def case_name(name):
    """The case of a benchmark name, without Google Benchmark's suffixes."""
    return re.sub(r"(/(real_time|min_time:[0-9.]+|iterations:\d+|repeats:\d+))+$", "", name)


def run_ours(bench_dir, with_xvfb):
    times = {}
    for program in sorted(glob.glob(os.path.join(bench_dir, "*_bench"))):
        print(f"== {os.path.basename(program)}", flush=True)
        with tempfile.NamedTemporaryFile(suffix=".json") as out:
            subprocess.run([with_xvfb, program, "--benchmark_color=false",
                            f"--benchmark_out={out.name}", "--benchmark_out_format=json"],
                           check=True)
            report = json.load(open(out.name))
        for run in report.get("benchmarks", []):
            if run.get("run_type") == "iteration" and not run.get("error_occurred"):
                times[case_name(run["name"])] = run["real_time"] * UNIT_SECONDS[run["time_unit"]]
    return times


def run_peers(peers_dir):
    times = {}
    for script in sorted(glob.glob(os.path.join(peers_dir, "[!_]*.py"))):
        print(f"== peers {os.path.basename(script)}", flush=True)
        result = subprocess.run([PEER_PYTHON, script], check=True, capture_output=True, text=True)
        for case in json.loads(result.stdout):
            times[case["name"]] = case["seconds"]
    return times


def main():
    bench_dir, peers_dir, with_xvfb = sys.argv[1:4]
    ours = run_ours(bench_dir, with_xvfb)
    peers = run_peers(peers_dir)
    shared = [name for name in ours if name in peers]
    if shared:
        print(f"\n{'case':<48} {'ours ms':>10} {'peer ms':>10} {'ratio':>7}")
        for name in shared:
            print(f"{name:<48} {ours[name] * 1e3:>10.3f} {peers[name] * 1e3:>10.3f} "
                  f"{ours[name] / peers[name]:>7.2f}")


if __name__ == "__main__":
    main()
