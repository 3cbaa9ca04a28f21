#!/usr/bin/env python3
"""Whole-process timing of the virtual disk commands on the emulated controller.

show: `dravo show ctlr0/vdisk'*'` with two virtual disks against the parse-only
`dravo show -e ctlr0/vdisk'*'` of the same binary, run alternately in one run against one
installation; the medians and their ratio.

create: `dravo create ctlr0/vdisk'*' raid=1 pdlist=0-0,0-1` on a fresh installation each time,
with quick initialization and without it (vdinit=no), so the difference is the zeroing; the
emulator's request counts of one create say where its requests go.

  bench/virtdisk/vdisk_timing.py [--bin-dir build/bin] [--runs 200] [--create-runs 20]
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def timed_run(command, env):
    start = time.perf_counter_ns()
    result = subprocess.run(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    elapsed = time.perf_counter_ns() - start
    if result.returncode != 0:
        sys.exit(f"{' '.join(command)} failed with exit status {result.returncode}")
    return elapsed / 1e6


class Installation:
    def __init__(self, bin_dir, scenario="default"):
        self.emu = os.path.join(bin_dir, "dravo-emu")
        self.dir = tempfile.mkdtemp(prefix="dravo-bench-")
        subprocess.run([self.emu, "init", self.dir, "--scenario", scenario], check=True,
                       stdout=subprocess.DEVNULL)
        self.env = dict(os.environ, VELMORA_HOME=self.dir)

    def counters(self):
        return subprocess.run([self.emu, "counters", self.dir], check=True,
                              stdout=subprocess.PIPE, text=True).stdout

    def reset_counters(self):
        subprocess.run([self.emu, "counters", self.dir, "--reset"], check=True,
                       stdout=subprocess.DEVNULL)

    def remove(self):
        shutil.rmtree(self.dir, ignore_errors=True)


def show_timing(dravo, bin_dir, runs):
    install = Installation(bin_dir)
    try:
        for pdlist in ("0-0,0-1", "0-2,0-3"):
            timed_run([dravo, "create", "ctlr0/vdisk'*'", "raid=1", f"pdlist={pdlist}"],
                      install.env)
        show = [dravo, "show", "ctlr0/vdisk'*'"]
        parse_only = [dravo, "show", "-e", "ctlr0/vdisk'*'"]
        for _ in range(5):  # warm the caches of both
            timed_run(show, install.env)
            timed_run(parse_only, install.env)
        show_times, parse_times = [], []
        for _ in range(runs):
            show_times.append(timed_run(show, install.env))
            parse_times.append(timed_run(parse_only, install.env))
        install.reset_counters()
        timed_run(show, install.env)
        counters = install.counters()
    finally:
        install.remove()
    show_median = statistics.median(show_times)
    parse_median = statistics.median(parse_times)
    print(f"show, two virtual disks: {runs} runs of each")
    print(f"  dravo show ctlr0/vdisk'*'      median {show_median:.2f} ms")
    print(f"  dravo show -e ctlr0/vdisk'*'   median {parse_median:.2f} ms")
    print(f"  ratio                          {show_median / parse_median:.2f}")
    print("  requests of one show:")
    print("".join("    " + line + "\n" for line in counters.splitlines()), end="")


def create_timing(dravo, bin_dir, runs):
    results = {}
    counters = {}
    for vdinit in ("yes", "no"):
        times = []
        for run in range(runs):
            install = Installation(bin_dir)
            try:
                times.append(timed_run([dravo, "create", "ctlr0/vdisk'*'", "raid=1",
                                        "pdlist=0-0,0-1", f"vdinit={vdinit}"], install.env))
                if run == 0:
                    counters[vdinit] = install.counters()
            finally:
                install.remove()
        results[vdinit] = statistics.median(times)
    print(f"create raid=1 pdlist=0-0,0-1: {runs} runs each, a fresh installation every run")
    print(f"  with quick initialization      median {results['yes']:.2f} ms")
    print(f"  without (vdinit=no)            median {results['no']:.2f} ms")
    print(f"  the zeroing                    {results['yes'] - results['no']:.2f} ms")
    print("  requests of one create with quick initialization:")
    print("".join("    " + line + "\n" for line in counters["yes"].splitlines()), end="")


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--bin-dir", default="build/bin")
    parser.add_argument("--runs", type=int, default=200)
    parser.add_argument("--create-runs", type=int, default=20)
    options = parser.parse_args()
    dravo = os.path.join(options.bin_dir, "dravo")
    show_timing(dravo, options.bin_dir, options.runs)
    create_timing(dravo, options.bin_dir, options.create_runs)


if __name__ == "__main__":
    main()
