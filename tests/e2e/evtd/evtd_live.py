#!/usr/bin/env python3
"""The event service end to end, with the real programs.

dravo-evtd serves a fresh installation; a second service is refused; dravo-evtd watch registers
and prints, live, the event that `dravo set ctlr0 cachemode=disable` raises; the ring file holds
it and `dravo dumplog` writes it out unchanged; stop ends the service and the monitor hears of
it; a restarted service reads the ring back whole. On Linux the service is also killed in the middle of a stream of events and
restarted, and the ring must still read back whole. Controller events: on raid5-degraded a
rebuild started with `dravo rebuild` and run to its end with `dravo-emu tick` shows its start
and its completion in the monitor and in the dumped event log.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from run_cases import Host  # noqa: E402

RECORD_SIZE = 660
TIME = re.compile(rb"\d\d/\d\d/\d{4} \d\d:\d\d:\d\d")
WAIT = 60  # seconds for anything to happen; Wine is slow to start programs


class Failure(Exception):
    pass


class Running:
    """A program left running, its output gathered line by line. Whatever still runs when the
    test ends is killed."""

    started = []

    def __init__(self, host, env, program, args):
        Running.started.append(self)
        self.process = subprocess.Popen(host.command(program, args), env=env,
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.lines = {"out": [], "err": []}
        self.lock = threading.Lock()
        self.readers = [threading.Thread(target=self._read, args=(stream, name), daemon=True)
                        for stream, name in ((self.process.stdout, "out"),
                                             (self.process.stderr, "err"))]
        for reader in self.readers:
            reader.start()

    def _read(self, stream, name):
        for line in stream:
            with self.lock:
                self.lines[name].append(line)

    def text(self, name):
        with self.lock:
            return b"".join(self.lines[name])

    def wait_for(self, name, pattern, what):
        end = time.time() + WAIT
        while time.time() < end:
            if re.search(pattern, self.text(name)):
                return
            if self.process.poll() is not None:
                time.sleep(0.2)
                if re.search(pattern, self.text(name)):
                    return
                break
            time.sleep(0.05)
        raise Failure(f"{what}: not seen; stdout {self.text('out')!r} stderr {self.text('err')!r}")

    def finish(self):
        try:
            code = self.process.wait(timeout=WAIT)
        except subprocess.TimeoutExpired:
            self.process.kill()
            code = self.process.wait()
        for reader in self.readers:
            reader.join(timeout=5)
        return code


def ring_records(path):
    """The header's numbers and the valid records in ring order, as dumplog takes them."""
    with open(path, "rb") as file:
        data = file.read()
    header = data[:RECORD_SIZE]
    keys = {}
    for key in (b"RECORD_SIZE", b"MAX_NUM_REC", b"FIRST_REC_LOC", b"VALID_RECS"):
        match = re.search(key + rb"=(\d+)", header)
        if match is None:
            raise Failure(f"ring header lacks {key!r}: {header!r}")
        keys[key.decode()] = int(match.group(1))
    if keys["RECORD_SIZE"] != RECORD_SIZE or not header.endswith(b"\n"):
        raise Failure(f"ring header: {header!r}")
    records = []
    for i in range(keys["VALID_RECS"]):
        position = (keys["FIRST_REC_LOC"] - 1 + i) % keys["MAX_NUM_REC"] + 1
        record = data[position * RECORD_SIZE:(position + 1) * RECORD_SIZE]
        if len(record) != RECORD_SIZE or record.find(b"\n") != RECORD_SIZE - 1:
            raise Failure(f"ring record {position} is not whole: {record!r}")
        controller = re.match(rb"[^:]*:(\d+)", record)
        stamp = record[record.rfind(b"|") + 1:][:19]
        if controller is None or not TIME.fullmatch(stamp):
            raise Failure(f"ring record {position} lacks its controller or time: {record!r}")
        records.append(record)
    return keys, records


def env_for(host, install):
    env = dict(host.env)
    if host.kind == "linux":
        env["VELMORA_HOME"] = install
    return env


def run(host, install):
    env = env_for(host, install)
    home = host.path_for_program(install)
    host.run("dravo-emu", ["init", home], install, check=True)
    host.point_registry(install)
    ring = os.path.join(install, "log", "AenEventsLog.log")

    serve = Running(host, env, "dravo-evtd", ["serve", home])
    serve.wait_for("out", rb"serving .* 0 of 1000 records", "the service starting")
    second = host.run("dravo-evtd", ["serve", home], install)
    if second.returncode != 1 or b"another event service owns the main pipe" not in second.stderr:
        raise Failure(f"a second service: {second.returncode} {second.stderr!r}")
    status = host.run("dravo-evtd", ["status", home], install)
    filled = re.search(rb"serves .*\n.*: 0 of 1000 records\r?\n$", status.stdout)
    if status.returncode != 0 or not filled:
        raise Failure(f"status: {status.returncode} {status.stdout!r}")

    watch = Running(host, env, "dravo-evtd", ["watch", home])
    watch.wait_for("err", rb"watching events", "the monitor registering")
    host.run("dravo", ["set", "ctlr0", "cachemode=disable"], install, check=True)
    watch.wait_for("out", rb"\d\d/\d\d/\d{4} \d\d:\d\d:\d\d  ctlr0  severity 2  code \d+  "
                          rb"device -  cache mode is disabled", "the event in the monitor")
    keys, records = ring_records(ring)
    if not any(b"CTLR:0|" in r and b"TEXT:cache mode is disabled |" in r for r in records):
        raise Failure(f"the event in the ring: {records!r}")
    dump = os.path.join(install, "events.txt")
    host.run("dravo", ["dumplog", "ctlr0", "type=event", "file=" + host.path_for_program(dump)],
             install, check=True)
    with open(dump, "rb") as file:
        dumped = file.read()
    if dumped != b"".join(records):
        raise Failure(f"dumplog wrote {dumped!r}, the ring holds {records!r}")

    stop = host.run("dravo-evtd", ["stop", home], install)
    if stop.returncode != 0 or serve.finish() != 0:
        raise Failure(f"stop: {stop.returncode} {stop.stdout!r} {stop.stderr!r} {serve.text('err')!r}")
    watch.wait_for("out", rb"Notification pipe broken!!", "the monitor hearing the service go")
    if watch.finish() != 1:
        raise Failure(f"the monitor's exit: {watch.text('err')!r}")

    count = len(records)
    serve = Running(host, env, "dravo-evtd", ["serve", home])
    serve.wait_for("out", rb"serving .* %d of 1000 records" % count, "the ring read back")
    if host.kind == "linux":
        killed_while_writing(host, env, home, install, serve, ring)
    else:
        host.run("dravo-evtd", ["stop", home], install, check=True)
        serve.finish()


def controller_events(host, env, install):
    """The emulated controller's own events reach the monitor and the ring."""
    home = host.path_for_program(install)
    host.run("dravo-emu", ["init", home, "--scenario", "raid5-degraded"], install, check=True)
    host.point_registry(install)
    serve = Running(host, env, "dravo-evtd", ["serve", home])
    serve.wait_for("out", rb"serving ", "the service starting")
    watch = Running(host, env, "dravo-evtd", ["watch", home])
    watch.wait_for("err", rb"watching events", "the monitor registering")
    host.run("dravo", ["rebuild", "ctlr0/pdisk0-3"], install, check=True)
    line = rb"\d\d/\d\d/\d{4} \d\d:\d\d:\d\d  ctlr0  severity 2  code %d  device 0x00000000  %s"
    watch.wait_for("out", line % (9320, b"Rebuild of virtual disk 0 started"), "the rebuild starting")
    for _ in range(4):
        host.run("dravo-emu", ["tick", home, "30"], install, check=True)
    watch.wait_for("out", line % (9322, b"Rebuild of virtual disk 0 completed"),
                   "the rebuild completing")
    watch.wait_for("out", line % (9311, b"Virtual disk 0 optimal"), "the virtual disk optimal")
    dump = os.path.join(install, "controller-events.txt")
    host.run("dravo", ["dumplog", "ctlr0", "type=event", "file=" + host.path_for_program(dump)],
             install, check=True)
    with open(dump, "rb") as file:
        dumped = file.read()
    for code, text in ((9320, b"Rebuild of virtual disk 0 started"),
                       (9322, b"Rebuild of virtual disk 0 completed")):
        record = b"CTLR:0|DEVTYPE:1|DEV:0x00000000|TYPE:7|CODE:%d|SEVERITY:2|TEXT:%s|" % (code, text)
        if record not in dumped:
            raise Failure(f"{record!r} not in the dumped log {dumped!r}")
    # Each event once, in the order the firmware recorded them.
    texts = re.findall(rb"TEXT:([^|]*)\|", dumped)
    expected = [b"Rebuild of virtual disk 0 started"] + [
        b"Rebuild of virtual disk 0 %d%% done" % p for p in (25, 50, 75)] + [
        b"Rebuild of virtual disk 0 completed", b"Virtual disk 0 optimal"]
    if [t.rstrip() for t in texts] != expected:
        raise Failure(f"the controller's events in the log: {texts!r}")
    host.run("dravo-evtd", ["stop", home], install, check=True)
    serve.finish()
    watch.finish()


def killed_while_writing(host, env, home, install, serve, ring):
    """Events stream in from a sender while the service is killed; the restarted one must find
    the ring whole, and go on counting from it."""
    done = threading.Event()

    def send():
        mode = "enable"
        while not done.is_set():
            host.run("dravo", ["set", "ctlr0", "cachemode=" + mode], install)
            mode = "disable" if mode == "enable" else "enable"

    sender = threading.Thread(target=send, daemon=True)
    sender.start()
    time.sleep(1.5)
    serve.process.kill()
    serve.finish()
    done.set()
    sender.join(timeout=WAIT)
    keys, records = ring_records(ring)
    restarted = Running(host, env, "dravo-evtd", ["serve", home])
    restarted.wait_for("out", rb"serving .* %d of 1000 records" % len(records), "the ring after a kill")
    if b"moved aside" in restarted.text("err"):
        raise Failure(f"the ring after a kill: {restarted.text('err')!r}")
    host.run("dravo-evtd", ["stop", home], install, check=True)
    restarted.finish()
    print(f"ring after the kill: {len(records)} whole records")


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--host", choices=["linux", "win"], required=True)
    parser.add_argument("--bin-dir", required=True)
    parser.add_argument("--wine")
    options = parser.parse_args()
    host = Host(options.host, options.bin_dir, options.wine)
    install = tempfile.mkdtemp(prefix="dravo-evtd-e2e-")
    degraded = tempfile.mkdtemp(prefix="dravo-evtd-e2e-raid5-")
    try:
        run(host, install)
        controller_events(host, env_for(host, degraded), degraded)
    except Failure as failure:
        print(f"FAIL: {failure}")
        return 1
    finally:
        for running in Running.started:
            if running.process.poll() is None:
                running.process.kill()
                running.process.wait()
        shutil.rmtree(install, ignore_errors=True)
        shutil.rmtree(degraded, ignore_errors=True)
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
