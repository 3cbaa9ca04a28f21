#!/usr/bin/env python3
"""Runs end-to-end case files against the real dravo binary.

Every case runs dravo as a new process with a fresh installation directory of its own and compares
its standard output byte for byte and its exit status with the expected ones. The case format is
described in README.md beside this file.

  run_cases.py --host linux --bin-dir build/bin CASEFILE...
  run_cases.py --host win --bin-dir build-win/bin CASEFILE...   (under Wine; WINEPREFIX from the env)
"""

import argparse
import difflib
import os
import shutil
import subprocess
import sys
import tempfile

PROCESS_TIMEOUT = 120  # seconds; a hanging run fails its case
REGISTRY_KEY = "HKLM\\SOFTWARE\\Zentrovy"
REGISTRY_VALUE = "Velmora"


class CaseError(Exception):
    pass


class Case:
    def __init__(self, name, path, line):
        self.name = name
        self.origin = f"{path}:{line}"
        self.directory = os.path.dirname(os.path.abspath(path))
        self.install = None  # None: no installation; else the scenario name for dravo-emu init
        self.emu_commands = []  # [command, [args]] run as dravo-emu COMMAND DIR ARGS
        self.args = None
        self.exit_status = None
        self.stdout = None
        self.check_no_log = False
        self.program = "dravo"  # a step may run dravo-emu COMMAND DIR ARGS instead
        self.steps = []  # later runs on the same installation, each a Case of its own
        self.is_step = False


def parse_case_file(path):
    with open(path, "rb") as f:
        data = f.read()
    cases = []
    case = None
    stdout_lines = None
    for number, raw in enumerate(data.splitlines(keepends=True), 1):
        text = raw.decode("utf-8").rstrip("\r\n") if stdout_lines is None else None
        if raw.startswith(b"@@@ case ") or raw.startswith(b"@@@ step "):
            if case is not None:
                finish_case(case, stdout_lines)
            is_step = raw.startswith(b"@@@ step ")
            if is_step and not cases:
                raise CaseError(f"{path}:{number}: a step needs a case before it")
            case = Case(raw[len(b"@@@ case "):].decode("utf-8").strip(), path, number)
            case.is_step = is_step
            (cases[-1].steps if is_step else cases).append(case)
            stdout_lines = None
            continue
        if stdout_lines is not None:
            stdout_lines.append(raw)
            continue
        if text.strip() == "" or text.startswith("#"):
            continue
        if case is None:
            raise CaseError(f"{path}:{number}: text before the first '@@@ case' line")
        parse_header_line(case, text, f"{path}:{number}")
        if text == "--- stdout":
            stdout_lines = []
    if case is not None:
        finish_case(case, stdout_lines)
    if not cases:
        raise CaseError(f"{path}: no cases")
    return cases


def parse_header_line(case, text, where):
    if text == "--- stdout":
        return
    key, sep, value = text.partition(":")
    if not sep:
        raise CaseError(f"{where}: expected 'key: value', got {text!r}")
    # Only the one blank after the colon separates; everything after it is the value.
    value = value[1:] if value.startswith(" ") else value
    if key == "install" and case.is_step:
        raise CaseError(f"{where}: a step runs on its case's installation")
    if key == "install":
        words = value.split()
        if words == ["none"]:
            case.install = None
        elif len(words) == 2 and words[0] == "scenario":
            case.install = words[1]
        else:
            raise CaseError(f"{where}: install is 'none' or 'scenario NAME'")
    elif key == "emu":
        words = value.split()
        if not words:
            raise CaseError(f"{where}: emu needs a dravo-emu command")
        case.emu_commands.append((words[0], words[1:]))
    elif key == "run":
        case.args = (case.args or []) + value.split()
    elif key == "emu-run":
        words = value.split()
        if not words or case.args is not None:
            raise CaseError(f"{where}: emu-run takes a dravo-emu command, instead of run/arg")
        case.program = "dravo-emu"
        case.args = words
    elif key == "arg":
        case.args = (case.args or []) + [value]
    elif key == "exit":
        case.exit_status = int(value)
    elif key == "log":
        if value.strip() != "none":
            raise CaseError(f"{where}: log takes 'none'")
        case.check_no_log = True
    else:
        raise CaseError(f"{where}: unknown key {key!r}")


def finish_case(case, stdout_lines):
    if case.args is None:
        raise CaseError(f"{case.origin}: case {case.name!r} has no run/arg lines")
    if case.exit_status is None:
        raise CaseError(f"{case.origin}: case {case.name!r} has no exit line")
    if stdout_lines is None:
        raise CaseError(f"{case.origin}: case {case.name!r} has no '--- stdout' section")
    case.stdout = b"".join(stdout_lines)


class Host:
    """How programs are started and the installation is named on one host."""

    def __init__(self, kind, bin_dir, wine=None):
        self.kind = kind
        self.bin_dir = os.path.abspath(bin_dir)
        self.exe = ".exe" if kind == "win" else ""
        self.env = dict(os.environ)
        if kind == "win":
            self.env.setdefault("WINEPREFIX", os.path.join(os.path.dirname(self.bin_dir), "wineprefix"))
            self.env.setdefault("WINEDEBUG", "-all")
            # Debian's wine64 package has its loader in /usr/lib/wine only; the wine package
            # adds the launchers on the PATH.
            self.wine = wine or shutil.which("/usr/lib/wine/wine64") or shutil.which("wine")
            if self.wine is None:
                raise CaseError("wine is not installed")

    def program(self, name):
        path = os.path.join(self.bin_dir, name + self.exe)
        if not os.path.exists(path):
            raise CaseError(f"{path} does not exist")
        return path

    def path_for_program(self, unix_path):
        return "Z:" + unix_path.replace("/", "\\") if self.kind == "win" else unix_path

    def command(self, program, args):
        return ([self.wine] if self.kind == "win" else []) + [self.program(program)] + list(args)

    def run(self, program, args, install_dir, check=False):
        env = dict(self.env)
        if self.kind == "linux":
            env["VELMORA_HOME"] = install_dir
        result = subprocess.run(self.command(program, args), env=env, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, timeout=PROCESS_TIMEOUT)
        if check and result.returncode != 0:
            raise CaseError(f"{program} {' '.join(args)} failed ({result.returncode}): "
                            f"{result.stdout.decode(errors='replace')}"
                            f"{result.stderr.decode(errors='replace')}")
        return result

    def point_registry(self, install_dir):
        """Windows: the installation directory is a registry value; None removes it."""
        if self.kind != "win":
            return
        if install_dir is None:
            args = ["reg", "delete", REGISTRY_KEY, "/v", REGISTRY_VALUE, "/f"]
        else:
            args = ["reg", "add", REGISTRY_KEY, "/v", REGISTRY_VALUE, "/t", "REG_SZ", "/d",
                    self.path_for_program(install_dir), "/f"]
        subprocess.run([self.wine] + args, env=self.env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=PROCESS_TIMEOUT)


def scenario_argument(host, case):
    """A built-in scenario by name, or a scenario file (*.json) beside the case file."""
    if not case.install.endswith(".json"):
        return case.install
    return host.path_for_program(os.path.join(case.directory, case.install))


def snapshot(directory):
    files = {}
    for root, _, names in os.walk(directory):
        for name in names:
            path = os.path.join(root, name)
            files[os.path.relpath(path, directory)] = os.path.getsize(path)
    return files


def run_case(host, case):
    problems, silent = run_case_once(host, case)
    # Under Wine a run now and then ends with the expected exit status but without a byte of its
    # output on either stream; such a run says nothing about the program and is made once more.
    if problems and host.kind == "win" and silent:
        print(f"note {case.name}: a run under Wine printed nothing at all; running it again")
        problems, _ = run_case_once(host, case)
    return problems


def run_case_once(host, case):
    """The case's run, then its steps in order on the same installation. Returns the problems
    and whether a run that was to print something printed nothing at all."""
    install_dir = tempfile.mkdtemp(prefix="dravo-e2e-")
    problems = []
    silent = False
    try:
        if case.install is not None:
            host.run("dravo-emu", ["init", host.path_for_program(install_dir), "--scenario",
                                   scenario_argument(host, case)], install_dir, check=True)
        host.point_registry(install_dir if case.install is not None else None)
        for run in [case] + case.steps:
            run_problems, result = run_one(host, run, install_dir, case.install is not None)
            silent = silent or (bool(run.stdout) and not result.stdout and not result.stderr)
            prefix = f"step {run.name}: " if run.is_step else ""
            problems += [prefix + problem for problem in run_problems]
            if run_problems:
                break  # later steps build on this one
    finally:
        shutil.rmtree(install_dir, ignore_errors=True)
    return problems, silent


def run_one(host, run, install_dir, installed):
    for command, args in run.emu_commands:
        host.run("dravo-emu", [command, host.path_for_program(install_dir)] + args,
                 install_dir, check=True)
    before = snapshot(install_dir)
    args = run.args
    if run.program == "dravo-emu":
        args = [args[0], host.path_for_program(install_dir)] + args[1:]
    result = host.run(run.program, args, install_dir)
    after = snapshot(install_dir)

    problems = []
    stdout = result.stdout.replace(b"\r\n", b"\n") if host.kind == "win" else result.stdout
    if stdout != run.stdout:
        problems.append("standard output differs (- expected, + actual):\n" +
                        show_diff(run.stdout, stdout))
    if result.returncode != run.exit_status:
        problems.append(f"exit status {result.returncode}, expected {run.exit_status}")
    if not installed and after:
        problems.append(f"the run wrote into an empty installation directory: {sorted(after)}")
    if run.check_no_log:
        # Opening the log may leave an empty file; a line written makes it grow.
        written = [f for f in after
                   if f.startswith("log" + os.sep) and after[f] > before.get(f, 0)]
        if written:
            problems.append(f"the run wrote a log: {written}")
    if problems and result.stderr:
        problems.append("standard error:\n" + result.stderr.decode(errors="replace"))
    return problems, result


def show_diff(expected, actual):
    def lines(data):
        return [repr(line)[2:-1] for line in data.splitlines(keepends=True)]
    return "\n".join(difflib.unified_diff(lines(expected), lines(actual), "expected", "actual",
                                          lineterm=""))


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--host", choices=["linux", "win"], required=True)
    parser.add_argument("--bin-dir", required=True)
    parser.add_argument("--wine", help="the Wine loader for --host win (default: found)")
    parser.add_argument("--case", help="run only the case of this name")
    parser.add_argument("files", nargs="+")
    options = parser.parse_args()

    passed = failed = 0
    try:
        host = Host(options.host, options.bin_dir, options.wine)
        cases = [c for path in options.files for c in parse_case_file(path)
                 if options.case is None or c.name == options.case]
    except CaseError as error:
        print(f"error: {error}")
        return 2
    for case in cases:
        try:
            problems = run_case(host, case)
        except (CaseError, subprocess.TimeoutExpired) as error:
            problems = [str(error)]
        if problems:
            failed += 1
            print(f"FAIL {case.name} ({case.origin})")
            for problem in problems:
                print("  " + problem.replace("\n", "\n  "))
        else:
            passed += 1
            print(f"ok   {case.name}")
    print(f"{passed} passed, {failed} failed")
    return 0 if failed == 0 and passed > 0 else 1


if __name__ == "__main__":
    sys.exit(main())
