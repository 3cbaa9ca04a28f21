#!/usr/bin/env python3
"""Whole-process wall time of one `dravo set ctlr0 cachemode=disable` and one
`dravo assignspare ctlr0 pdlist=0-4`, each on a fresh installation of the default scenario, and
where the time goes: the library's waits (its sleeps, measured with strace when it is there)
against the work, and the emulator's requests of the run.

  bench/controller/settings_timing.py [--bin-dir build/bin]
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

COMMANDS = [["set", "ctlr0", "cachemode=disable"], ["assignspare", "ctlr0", "pdlist=0-4"]]


def sleeps_of(trace_file):
    """Seconds spent in the sleeps strace recorded, and their number."""
    total, count = 0.0, 0
    with open(trace_file) as f:
        for line in f:
            if "nanosleep(" in line:
                match = re.search(r"<([0-9.]+)>\s*$", line)
                if match:
                    total += float(match.group(1))
                    count += 1
    return total, count


def run_once(bin_dir, args, strace):
    dravo = os.path.join(bin_dir, "dravo")
    emu = os.path.join(bin_dir, "dravo-emu")
    install = tempfile.mkdtemp(prefix="dravo-bench-")
    try:
        subprocess.run([emu, "init", install], check=True, stdout=subprocess.DEVNULL)
        env = dict(os.environ, VELMORA_HOME=install)
        start = time.perf_counter()
        result = subprocess.run([dravo] + args, env=env, stdout=subprocess.DEVNULL)
        wall = time.perf_counter() - start
        if result.returncode != 0:
            sys.exit(f"dravo {' '.join(args)} failed with exit status {result.returncode}")
        counters = subprocess.run([emu, "counters", install], check=True, stdout=subprocess.PIPE,
                                  text=True).stdout
        waits = None
        if strace:
            # A second installation for the traced run: the first run changed the state.
            subprocess.run([emu, "init", install], check=True, stdout=subprocess.DEVNULL)
            trace = os.path.join(install, "strace.txt")
            subprocess.run([strace, "-f", "-T", "-e", "trace=nanosleep,clock_nanosleep", "-o",
                            trace, dravo] + args, env=env, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
            waits = sleeps_of(trace)
    finally:
        shutil.rmtree(install, ignore_errors=True)
    return wall, waits, counters


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--bin-dir", default="build/bin")
    options = parser.parse_args()
    strace = shutil.which("strace")
    for args in COMMANDS:
        wall, waits, counters = run_once(options.bin_dir, args, strace)
        print(f"dravo {' '.join(args)}")
        print(f"  wall time            {wall * 1000:9.1f} ms (one run)")
        if waits is not None:
            slept, count = waits
            print(f"  waits (sleeps)       {slept * 1000:9.1f} ms in {count} sleeps (traced run)")
            print(f"  work (wall - waits)  {(wall - slept) * 1000:9.1f} ms")
        print("  requests:")
        print("".join("    " + line + "\n" for line in counters.splitlines()), end="")


if __name__ == "__main__":
    main()
