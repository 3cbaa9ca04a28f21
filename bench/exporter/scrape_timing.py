#!/usr/bin/env python3
"""Whole-process wall time of one dravo-exporter scrape, per scenario (default and
two-controllers unless named), against one fresh installation each; prints min, median and max.

  bench/exporter/scrape_timing.py [--bin-dir build/bin] [--runs 100] [SCENARIO ...]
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
    parser.add_argument("--runs", type=int, default=100)
    parser.add_argument("scenarios", nargs="*", default=["default", "two-controllers"])
    options = parser.parse_args()

    exporter = os.path.join(options.bin_dir, "dravo-exporter")
    emu = os.path.join(options.bin_dir, "dravo-emu")
    for scenario in options.scenarios:
        install = tempfile.mkdtemp(prefix="dravo-bench-")
        try:
            subprocess.run([emu, "init", install, "--scenario", scenario], check=True,
                           stdout=subprocess.DEVNULL)
            env = dict(os.environ, VELMORA_HOME=install)
            for _ in range(5):  # warm the caches
                timed_run([exporter], env)
            times = sorted(timed_run([exporter], env) for _ in range(options.runs))
            print(f"{scenario:16} scrape wall ms: min {times[0]:.1f}  median "
                  f"{statistics.median(times):.1f}  max {times[-1]:.1f}  ({options.runs} runs)")
        finally:
            shutil.rmtree(install, ignore_errors=True)


if __name__ == "__main__":
    main()
