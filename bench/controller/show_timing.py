#!/usr/bin/env python3
"""Whole-process timing of a `dravo show` on the emulated controller of the default scenario.

Runs `dravo show TARGET` and the parse-only `dravo show -e PARSE_TARGET` of the same binary
alternately, in one run, against one fresh installation, and prints the median wall time of each,
their ratio, and the emulator's request counts of one `show TARGET`.

  bench/controller/show_timing.py [--bin-dir build/bin] [--runs 200] [--scenario default]
      [--target "ctlr'*'"] [--parse-target ctlr0]

For the physical disks: --target "ctlr0/pdisk'*'" --parse-target "ctlr0/pdisk'*'".
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from timing import timed_run  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--bin-dir", default="build/bin")
    parser.add_argument("--runs", type=int, default=200)
    parser.add_argument("--scenario", default="default")
    parser.add_argument("--target", default="ctlr'*'")
    parser.add_argument("--parse-target", default="ctlr0")
    options = parser.parse_args()

    dravo = os.path.join(options.bin_dir, "dravo")
    emu = os.path.join(options.bin_dir, "dravo-emu")
    install = tempfile.mkdtemp(prefix="dravo-bench-")
    try:
        subprocess.run([emu, "init", install, "--scenario", options.scenario], check=True,
                       stdout=subprocess.DEVNULL)
        env = dict(os.environ, VELMORA_HOME=install)
        show = [dravo, "show", options.target]
        parse_only = [dravo, "show", "-e", options.parse_target]

        for _ in range(5):  # warm the caches of both
            timed_run(show, env)
            timed_run(parse_only, env)
        show_times, parse_times = [], []
        for _ in range(options.runs):
            show_times.append(timed_run(show, env))
            parse_times.append(timed_run(parse_only, env))

        subprocess.run([emu, "counters", install, "--reset"], check=True, stdout=subprocess.DEVNULL)
        timed_run(show, env)
        counters = subprocess.run([emu, "counters", install], check=True, stdout=subprocess.PIPE,
                                  text=True).stdout
    finally:
        shutil.rmtree(install, ignore_errors=True)

    show_median = statistics.median(show_times)
    parse_median = statistics.median(parse_times)
    print(f"runs: {options.runs} of each, scenario {options.scenario}")
    print(f"dravo show {options.target:<22} median {show_median:.2f} ms")
    print(f"dravo show -e {options.parse_target:<19} median {parse_median:.2f} ms")
    print(f"ratio {show_median / parse_median:.2f}")
    print(f"requests of one show {options.target}:")
    print(counters, end="")


if __name__ == "__main__":
    main()
