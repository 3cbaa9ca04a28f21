"""Whole-process timing shared by the benchmark scripts."""

import subprocess
import sys
import time


def timed_run(command, env):
    """Runs the command once with its output thrown away; its wall time in milliseconds. A run
    that fails ends the benchmark: its time would say nothing."""
    start = time.perf_counter_ns()
    result = subprocess.run(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    elapsed = time.perf_counter_ns() - start
    if result.returncode != 0:
        sys.exit(f"{' '.join(command)} failed with exit status {result.returncode}")
    return elapsed / 1e6
