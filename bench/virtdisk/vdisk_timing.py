#!/usr/bin/env python3
"""Whole-process timing of the virtual disk commands on the emulated controller.

show: `dravo show ctlr0/vdisk'*'` with two virtual disks against the parse-only
`dravo show -e ctlr0/vdisk'*'` of the same binary, run alternately in one run against one
installation; the medians and their ratio.

create: `dravo create ctlr0/vdisk'*' raid=1 pdlist=0-0,0-1` on a fresh installation each time,
with quick initialization and without it (vdinit=no), so the difference is the zeroing, and with
quick initialization while dravo-evtd serves the installation (the library then sends its
events to a listening service); the emulator's request counts of one create say where its
requests go.

  bench/virtdisk/vdisk_timing.py [--bin-dir build/bin] [--runs 200] [--create-runs 20] [--no-evtd]
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from timing import timed_run  # noqa: E402


class EventService:
    """dravo-evtd serving one installation for as long as the object lives."""

    def __init__(self, bin_dir, install):
        self.evtd = os.path.join(bin_dir, "dravo-evtd")
        self.env = install.env
        self.dir = install.dir
        self.process = subprocess.Popen([self.evtd, "serve", self.dir], env=self.env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(200):
            status = subprocess.run([self.evtd, "status", self.dir], env=self.env,
                                    stdout=subprocess.PIPE, text=True).stdout
            if "serves" in status and "no event service" not in status:
                return
            time.sleep(0.01)
        self.stop()
        sys.exit("dravo-evtd did not start serving")

    def stop(self):
        subprocess.run([self.evtd, "stop", self.dir], env=self.env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        self.process.wait(timeout=10)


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


def create_timing(dravo, bin_dir, runs, with_evtd):
    variants = [("with quick initialization", "yes", False), ("without (vdinit=no)", "no", False)]
    if with_evtd:
        variants.append(("quick init, dravo-evtd serving", "yes", True))
    results = {}
    counters = None
    for label, vdinit, evtd in variants:
        times = []
        for _ in range(runs):
            install = Installation(bin_dir)
            service = EventService(bin_dir, install) if evtd else None
            try:
                times.append(timed_run([dravo, "create", "ctlr0/vdisk'*'", "raid=1",
                                        "pdlist=0-0,0-1", f"vdinit={vdinit}"], install.env))
                if counters is None:
                    counters = install.counters()
            finally:
                if service is not None:
                    service.stop()
                install.remove()
        results[label] = statistics.median(times)
    print(f"create raid=1 pdlist=0-0,0-1: {runs} runs each, a fresh installation every run")
    for label, value in results.items():
        print(f"  {label:<32} median {value:.2f} ms")
    zeroing = results["with quick initialization"] - results["without (vdinit=no)"]
    print(f"  the zeroing                      {zeroing:.2f} ms")
    print("  requests of one create with quick initialization:")
    print("".join("    " + line + "\n" for line in counters.splitlines()), end="")


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--bin-dir", default="build/bin")
    parser.add_argument("--runs", type=int, default=200)
    parser.add_argument("--create-runs", type=int, default=20)
    parser.add_argument("--no-evtd", action="store_true",
                        help="skip the create runs with dravo-evtd serving")
    options = parser.parse_args()
    dravo = os.path.join(options.bin_dir, "dravo")
    show_timing(dravo, options.bin_dir, options.runs)
    create_timing(dravo, options.bin_dir, options.create_runs, not options.no_evtd)


if __name__ == "__main__":
    main()
