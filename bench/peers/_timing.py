"""Timing for the peer scripts: the median of repeated runs of a case."""
import json
import statistics
import time


def seconds(run, min_total=0.5, min_runs=5):
    """Median seconds of run(), repeated for at least min_total seconds."""
    samples = []
    start = time.perf_counter()
    while len(samples) < min_runs or time.perf_counter() - start < min_total:
        t0 = time.perf_counter()
        run()
        samples.append(time.perf_counter() - t0)
    return statistics.median(samples)


def report(cases):
    """Prints {name: seconds} as the JSON list compare.py reads."""
    print(json.dumps([{"name": name, "seconds": s} for name, s in cases.items()]))
