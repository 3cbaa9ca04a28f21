#!/usr/bin/env python3
"""Simulator mode end to end: dravo with "SIM_FLAG = 1" against a running dravo-sim gives what
dravo gives in hardware mode on the same scenario, command for command; the calls the simulator
does not answer give "Operation not supported."; many dravo processes at once each get their
own answers; while dravo-sim serves, neither a second one nor dravo-evtd may serve the same
main pipe.

  simlink_e2e.py --host linux|win --bin-dir DIR compare SCENARIO
  simlink_e2e.py --host linux|win --bin-dir DIR concurrent
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import threading

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from run_cases import Host, PROCESS_TIMEOUT  # noqa: E402

# Every dravo command whose library calls the simulator answers, and what simulator mode gives:
# "same" (the standard output and exit status of hardware mode) or "unsupported" (a call the
# simulator table refuses). Each runs on fresh installations, so a command that changes the
# controller starts from the scenario as well.
COMMANDS = [
    ("show ctlr'*'", "same"),
    ("show ctlr0", "same"),
    ("show ctlr1", "same"),
    ("show ctlr3", "same"),
    ("show ctlr0 _battery cachemode", "same"),
    ("show ctlr'*' serialnumber vendorid batterytype controllerid", "same"),
    ("show -d properties=(cachemode,serialnumber) ctlr0", "same"),
    ("show ctlr0 batterystatus==faulty", "same"),
    ("showtask ctlr'*'", "same"),
    ("showtask ctlr0", "same"),
    ("showtask ctlr0 progress", "same"),
    ("showversion", "same"),
    ("showversion -d properties=(firmware)", "same"),
    ("set ctlr0 rebuildmode=manual cachemode=disable", "same"),
    ("set ctlr'*' cachemode=disable", "same"),
    ("set ctlr0 bootvirtualdisk=none", "same"),
    ("resetdefault ctlr0", "same"),
    ("clearcfg ctlr0", "same"),
    ("assignspare ctlr0 pdlist=0-1", "same"),
    ("unassignspare ctlr0 pdlist=0-1", "same"),
    ("reclaimpd ctlr0 pdlist=0-1", "same"),
    ("dumplog ctlr0", "same"),
    ("show ctlr0/pdisk'*'", "same"),
    ("show ctlr'*'/pdisk'*' physicaldiskid vendor _port", "same"),
    ("show ctlr0/pdisk0-1", "same"),
    ("show ctlr0/pdisk0-4", "same"),
    ("show ctlr0/pdisk'*' physicaldiskid locatephysicaldiskstatus", "same"),
    ("show ctlr3/pdisk'*'", "same"),
    ("locate ctlr0/pdisk0-2", "same"),
    ("locate ctlr0/pdisk0-2 op=stop", "same"),
    ("rebuild ctlr0/pdisk0-3", "same"),
    ("show ctlr0/vdisk'*'", "same"),
    ("show ctlr'*'/vdisk'*' virtualdiskid raidlevel", "same"),
    ("show ctlr0/vdisk0", "same"),
    ("create ctlr0/vdisk'*' raid=1 pdlist=0-0,0-1", "same"),
    ("create ctlr0/vdisk'*' raid=1 pdlist=0-2,0-3 vdinit=no vdname=mirror", "same"),
    ("delete ctlr0/vdisk'*'", "same"),
    ("resync ctlr0/vdisk0", "same"),
    ("locate ctlr0/vdisk0", "same"),
    ("locate ctlr0/vdisk0 op=stop", "same"),
    ("set ctlr0/vdisk0 vdname=renamed", "same"),
    ("set ctlr0/vdisk0 bootvirtualdisk=yes", "same"),
    ("disabletasks ctlr0", "unsupported"),
    ("scsipassthru ctlr0/pdisk0-2 cdb=120000006000 mode=read file={output} size=96", "unsupported"),
    ("update ctlr0/pdisk0-1 file={firmware}", "unsupported"),
    ("update ctlr0 file={firmware}", "unsupported"),
]

FIRMWARE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "cases", "controller",
                        "files", "ctlr-fw-2.12.bin")
READY = b"dravo-sim: serving"
NOT_SUPPORTED = b"Operation not supported."


def fail(message):
    print(f"FAIL: {message}")
    sys.exit(1)


class Installation:
    """A fresh installation of a scenario, in hardware or in simulator mode."""

    def __init__(self, host, scenario, simulator):
        self.host = host
        self.dir = tempfile.mkdtemp(prefix="dravo-simlink-")
        self.sim = None
        host.run("dravo-emu", ["init", host.path_for_program(self.dir), "--scenario", scenario],
                 self.dir, check=True)
        if simulator:
            with open(os.path.join(self.dir, "conf", "KadSimConf.txt"), "w") as flag:
                flag.write("SIM_FLAG = 1\n")
        host.point_registry(self.dir)
        if simulator:
            self.start_simulator()

    def start_simulator(self):
        env = dict(self.host.env)
        if self.host.kind == "linux":
            env["VELMORA_HOME"] = self.dir
        self.sim = subprocess.Popen(self.host.command("dravo-sim", ["serve"]), env=env,
                                    stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                    stderr=subprocess.PIPE)
        line = self.sim.stdout.readline()
        if not line.startswith(READY):
            self.close()
            fail(f"dravo-sim did not start: {line!r}")

    def dravo(self, args):
        return self.host.run("dravo", args, self.dir)

    def close(self):
        if self.sim is not None:
            self.sim.terminate()
            try:
                self.sim.wait(timeout=PROCESS_TIMEOUT)
            except subprocess.TimeoutExpired:
                self.sim.kill()
                self.sim.wait()
            self.sim = None
        shutil.rmtree(self.dir, ignore_errors=True)


def output(result, host):
    stdout = result.stdout.replace(b"\r\n", b"\n") if host.kind == "win" else result.stdout
    return stdout, result.returncode


def run_in(host, scenario, simulator, args):
    result = run_once(host, scenario, simulator, args)
    # Under Wine a run now and then ends without a byte of output on either stream; such a run
    # says nothing about the program and is made once more (as run_cases.py does).
    if host.kind == "win" and not result.stdout and not result.stderr:
        print(f"note: {' '.join(args)} printed nothing at all under Wine; running it again")
        result = run_once(host, scenario, simulator, args)
    return output(result, host)


def run_once(host, scenario, simulator, args):
    installation = Installation(host, scenario, simulator)
    try:
        return installation.dravo(args)
    finally:
        installation.close()


def compare(host, scenario):
    problems = []
    output_file = os.path.join(tempfile.gettempdir(), f"dravo-simlink-{os.getpid()}.bin")
    for command, expected in COMMANDS:
        args = [arg.replace("{firmware}", host.path_for_program(os.path.abspath(FIRMWARE)))
                .replace("{output}", host.path_for_program(output_file))
                for arg in command.split(" ")]
        simulated, simulated_exit = run_in(host, scenario, True, args)
        if expected == "unsupported":
            if NOT_SUPPORTED not in simulated:
                problems.append(f"{command}: no {NOT_SUPPORTED!r} in simulator mode:\n"
                                f"{simulated.decode(errors='replace')}")
            continue
        hardware, hardware_exit = run_in(host, scenario, False, args)
        if (simulated, simulated_exit) != (hardware, hardware_exit):
            problems.append(f"{command}: simulator mode (exit {simulated_exit}):\n"
                            f"{simulated.decode(errors='replace')}\n"
                            f"hardware mode (exit {hardware_exit}):\n"
                            f"{hardware.decode(errors='replace')}")
    if os.path.exists(output_file):
        os.remove(output_file)
    if problems:
        fail(f"{scenario}:\n" + "\n".join(problems))
    print(f"ok: {len(COMMANDS)} commands on {scenario}")


def refuse_second_services(installation):
    for program in ("dravo-sim", "dravo-evtd"):
        result = installation.host.run(program, ["serve"], installation.dir)
        if result.returncode != 1:
            fail(f"{program} serve beside a running dravo-sim: exit {result.returncode}\n"
                 f"{result.stderr.decode(errors='replace')}")


def concurrent(host, processes=16):
    """Many dravo processes at once against one simulator, each answered on its own pipes."""
    args = ["show", "ctlr'*'"]
    expected = run_in(host, "two-controllers", False, args)
    installation = Installation(host, "two-controllers", True)
    try:
        refuse_second_services(installation)
        results = [None] * processes

        def one(slot):
            result = installation.dravo(args)
            if host.kind == "win" and not result.stdout and not result.stderr:
                result = installation.dravo(args)  # see run_in
            results[slot] = output(result, host)

        threads = [threading.Thread(target=one, args=(slot,)) for slot in range(processes)]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
    finally:
        installation.close()
    wrong = [slot for slot, result in enumerate(results) if result != expected]
    if wrong:
        first = results[wrong[0]]
        fail(f"{len(wrong)} of {processes} processes differ from hardware mode, e.g. exit "
             f"{first[1]}:\n{first[0].decode(errors='replace')}")
    print(f"ok: {processes} processes at once")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--host", choices=["linux", "win"], required=True)
    parser.add_argument("--bin-dir", required=True)
    parser.add_argument("--wine")
    parser.add_argument("check", choices=["compare", "concurrent"])
    parser.add_argument("scenario", nargs="?")
    options = parser.parse_args()
    host = Host(options.host, options.bin_dir, options.wine)
    if options.check == "compare":
        compare(host, options.scenario)
    else:
        concurrent(host)


if __name__ == "__main__":
    main()
