#!/usr/bin/env python3
"""The monitoring exporter end to end: its output passes the real promtool, reads the emulated
controllers as they are, and reaches Prometheus through the real node_exporter.

  exporter_e2e.py --host linux|win --bin-dir DIR promtool
  exporter_e2e.py --host linux --bin-dir DIR node-exporter
"""

import argparse
import os
import re
import socket
import subprocess
import sys
import tempfile
import time
import urllib.request

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from run_cases import Host  # noqa: E402

SCENARIOS = ["default", "two-controllers", "raid5-degraded", "rebuild-running", "no-battery",
             "incompatible", "none"]


def fail(message):
    print(f"FAIL: {message}")
    sys.exit(1)


def run_checked(host, program, args, install_dir, prints=False):
    """Runs a program that must succeed. Under Wine a run now and then ends without a byte on
    either stream; such a run says nothing about the program and is made once more. `prints`: the
    program always writes to standard output, so a silent run is such a run even when it ends 0."""
    for attempt in range(2):
        result = host.run(program, args, install_dir)
        silent = not result.stdout and not result.stderr
        if result.returncode == 0 and not (silent and prints):
            return result.stdout.decode()
        if not (host.kind == "win" and silent and attempt == 0):
            fail(f"{program} {' '.join(args)} failed ({result.returncode}): "
                 f"{result.stdout.decode(errors='replace')}{result.stderr.decode(errors='replace')}")
        print(f"note: a run of {program} under Wine printed nothing at all; running it again")
    return ""


class Installation:
    def __init__(self, host, root, scenario):
        self.host = host
        self.dir = os.path.join(root, scenario)
        run_checked(host, "dravo-emu", ["init", host.path_for_program(self.dir), "--scenario",
                                        scenario], self.dir)

    def exporter(self, *args):
        self.host.point_registry(self.dir)
        return run_checked(self.host, "dravo-exporter", list(args), self.dir, prints=not args)

    def tick(self, seconds):
        run_checked(self.host, "dravo-emu", ["tick", self.host.path_for_program(self.dir),
                                             str(seconds)], self.dir)


def sample(text, pattern):
    """The value of the first sample whose line matches the pattern (name and labels)."""
    match = re.search(r"^" + pattern + r" (\S+)$", text, re.MULTILINE)
    return None if match is None else float(match.group(1))


def expect(text, pattern, value, scenario):
    got = sample(text, pattern)
    if got != value:
        fail(f"{scenario}: {pattern} is {got}, expected {value}\n{text}")


def promtool(host, root):
    for scenario in SCENARIOS:
        text = Installation(host, root, scenario).exporter()
        check = subprocess.run(["promtool", "check", "metrics"], input=text.encode(),
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=60)
        if check.returncode != 0 or check.stdout.strip():
            fail(f"{scenario}: promtool says\n{check.stdout.decode()}\n{text}")
        expect(text, "dravo_library_up", 1, scenario)

    two = Installation(host, root, "two-controllers").exporter()
    for ctlr in ("0", "1"):
        expect(two, f'dravo_up{{controller="{ctlr}"}}', 1, "two-controllers")
    expect(Installation(host, root, "no-battery").exporter(), 'dravo_battery_present{controller="0"}',
           0, "no-battery")
    expect(Installation(host, root, "incompatible").exporter(), "dravo_incompatible_controllers", 1,
           "incompatible")

    degraded = Installation(host, root, "raid5-degraded").exporter()
    expect(degraded, r'dravo_virtual_disk_state\{controller="0",vdisk="0",state="degraded"\}', 1,
           "raid5-degraded")
    expect(degraded, r'dravo_virtual_disk_state\{controller="0",vdisk="0",state="optimal"\}', 0,
           "raid5-degraded")

    rebuild = Installation(host, root, "rebuild-running")
    pattern = r'dravo_task_progress_ratio\{controller="0",vdisk="0",task="rebuild"\}'
    before = sample(rebuild.exporter(), pattern)
    rebuild.tick(5)
    after = sample(rebuild.exporter(), pattern)
    if before is None or after is None or not 0 < before < after <= 1:
        fail(f"rebuild-running: progress {before} then {after} after five seconds")


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def node_exporter(host, root):
    install = Installation(host, root, "rebuild-running")
    textfiles = os.path.join(root, "textfiles")
    os.makedirs(textfiles)
    prom = os.path.join(textfiles, "dravo.prom")
    if install.exporter("--textfile", host.path_for_program(prom)) != "":
        fail("--textfile wrote to standard output")
    if [name for name in os.listdir(textfiles) if name != "dravo.prom"]:
        fail(f"temporary files left beside the metrics: {os.listdir(textfiles)}")

    port = free_port()
    server = subprocess.Popen(
        ["prometheus-node-exporter", f"--web.listen-address=127.0.0.1:{port}",
         "--collector.disable-defaults", "--collector.textfile",
         f"--collector.textfile.directory={textfiles}"],
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        text = None
        for _ in range(100):
            try:
                with urllib.request.urlopen(f"http://127.0.0.1:{port}/metrics", timeout=5) as reply:
                    text = reply.read().decode()
                break
            except OSError:
                time.sleep(0.1)
        if text is None:
            fail("node_exporter did not answer")
        expect(text, r'dravo_up\{controller="0"\}', 1, "node_exporter")
        expect(text, r'dravo_virtual_disk_state\{controller="0",state="rebuilding",vdisk="0"\}', 1,
               "node_exporter")
        progress = sample(text, r'dravo_task_progress_ratio\{controller="0",task="rebuild",vdisk="0"\}')
        if progress is None or not 0 < progress < 1:
            fail(f"node_exporter: rebuild progress {progress}\n{text}")
        if sample(text, r'node_textfile_scrape_error') != 0:
            fail(f"node_exporter could not read the file\n{text}")
    finally:
        server.terminate()
        server.wait(timeout=30)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--host", choices=["linux", "win"], required=True)
    parser.add_argument("--bin-dir", required=True)
    parser.add_argument("--wine")
    parser.add_argument("check", choices=["promtool", "node-exporter"])
    args = parser.parse_args()
    host = Host(args.host, args.bin_dir, args.wine)
    with tempfile.TemporaryDirectory() as root:
        try:
            {"promtool": promtool, "node-exporter": node_exporter}[args.check](host, root)
        finally:
            host.point_registry(None)
    print("ok")


if __name__ == "__main__":
    main()
