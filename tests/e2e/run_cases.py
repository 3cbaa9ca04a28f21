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


class Step:
    """One run of a program in a case, with what it must print and leave behind."""

    def __init__(self):
        self.emu_commands = []  # [command, [args]] run as dravo-emu COMMAND DIR ARGS first
        self.program = None  # "dravo", or "dravo-emu" for an emu-run step
        self.args = None
        self.exit_status = None
        self.stdout = None
        self.files = {}  # name in the working directory -> expected bytes
        self.file_checks = []  # (name, None, size) or (name, offset, bytes): binary data checks


class Case:
    def __init__(self, name, path, line):
        self.name = name
        self.origin = f"{path}:{line}"
        self.directory = os.path.dirname(os.path.abspath(path))
        self.install = None  # None: no installation; else the scenario name for dravo-emu init
        self.install_files = []  # (path below the installation, source file)
        self.work_files = []  # (path below the working directory, source file)
        self.steps = [Step()]
        self.check_no_log = False

    @property
    def step(self):
        return self.steps[-1]


def parse_case_file(path):
    with open(path, "rb") as f:
        data = f.read()
    cases = []
    case = None
    section = None  # the expected bytes being read: a list of lines, else None
    for number, raw in enumerate(data.splitlines(keepends=True), 1):
        if raw.startswith(b"@@@ case "):
            if case is not None:
                finish_step(case, section)
                finish_case(case)
            case = Case(raw[len(b"@@@ case "):].decode("utf-8").strip(), path, number)
            cases.append(case)
            section = None
            continue
        if raw.rstrip(b"\r\n") == b"@@@ then" and case is not None:
            finish_step(case, section)
            case.steps.append(Step())
            section = None
            continue
        if raw.startswith(b"--- file ") and section is not None:
            finish_step(case, section)
            section = []
            case.step.files[raw[len(b"--- file "):].decode("utf-8").strip()] = section
            continue
        if section is not None:
            section.append(raw)
            continue
        text = raw.decode("utf-8").rstrip("\r\n")
        if text.strip() == "" or text.startswith("#"):
            continue
        if case is None:
            raise CaseError(f"{path}:{number}: text before the first '@@@ case' line")
        if text == "--- stdout":
            section = []
            case.step.stdout = section
            continue
        parse_header_line(case, text, f"{path}:{number}")
    if case is not None:
        finish_step(case, section)
        finish_case(case)
    if not cases:
        raise CaseError(f"{path}: no cases")
    return cases


def source_and_target(value, where):
    words = value.split()
    if len(words) != 2:
        raise CaseError(f"{where}: expected 'PATH SOURCE'")
    return words[0], words[1]


def parse_header_line(case, text, where):
    key, sep, value = text.partition(":")
    if not sep:
        raise CaseError(f"{where}: expected 'key: value', got {text!r}")
    # Only the one blank after the colon separates; everything after it is the value.
    value = value[1:] if value.startswith(" ") else value
    step = case.step
    if key == "install":
        words = value.split()
        if words == ["none"]:
            case.install = None
        elif len(words) == 2 and words[0] == "scenario":
            case.install = words[1]
        else:
            raise CaseError(f"{where}: install is 'none' or 'scenario NAME'")
    elif key == "install-file":
        case.install_files.append(source_and_target(value, where))
    elif key == "work-file":
        case.work_files.append(source_and_target(value, where))
    elif key == "emu":
        words = value.split()
        if not words:
            raise CaseError(f"{where}: emu needs a dravo-emu command")
        step.emu_commands.append((words[0], words[1:]))
    elif key in ("run", "arg"):
        if step.program == "dravo-emu":
            raise CaseError(f"{where}: a step runs either dravo or dravo-emu")
        step.program = "dravo"
        step.args = (step.args or []) + (value.split() if key == "run" else [value])
    elif key == "emu-run":
        words = value.split()
        if not words or step.program is not None:
            raise CaseError(f"{where}: emu-run takes a dravo-emu command, once per step")
        step.program = "dravo-emu"
        step.args = words
    elif key in ("expect-size", "expect-hex", "expect-text"):
        step.file_checks.append(parse_file_check(key, value, where))
    elif key == "exit":
        step.exit_status = int(value)
    elif key == "log":
        if value.strip() != "none":
            raise CaseError(f"{where}: log takes 'none'")
        case.check_no_log = True
    else:
        raise CaseError(f"{where}: unknown key {key!r}")


def parse_file_check(key, value, where):
    """expect-size: NAME N; expect-hex: NAME OFFSET HEX; expect-text: NAME OFFSET TEXT."""
    words = value.split(" ", 2)
    try:
        if key == "expect-size" and len(words) == 2:
            return words[0], None, int(words[1])
        if key != "expect-size" and len(words) == 3:
            data = bytes.fromhex(words[2]) if key == "expect-hex" else words[2].encode()
            return words[0], int(words[1]), data
    except ValueError:
        pass
    raise CaseError(f"{where}: {key} takes NAME and " +
                    ("N" if key == "expect-size" else "OFFSET DATA"))


def check_file_data(work_dir, checks):
    """Binary data a step left in the working directory: its size, or bytes at an offset."""
    problems = []
    for name, offset, expected in checks:
        path = os.path.join(work_dir, name)
        if not os.path.exists(path):
            problems.append(f"the run left no file {name}")
            continue
        with open(path, "rb") as f:
            data = f.read()
        if offset is None and len(data) != expected:
            problems.append(f"file {name} holds {len(data)} bytes, expected {expected}")
        if offset is not None and data[offset:offset + len(expected)] != expected:
            problems.append(f"file {name} holds {data[offset:offset + len(expected)]!r} at "
                            f"{offset}, expected {expected!r}")
    return problems


def finish_step(case, section):
    step = case.step
    if step.args is None:
        raise CaseError(f"{case.origin}: case {case.name!r}: a step has no run/arg/emu-run lines")
    if step.exit_status is None:
        raise CaseError(f"{case.origin}: case {case.name!r}: a step has no exit line")
    if step.stdout is None:
        raise CaseError(f"{case.origin}: case {case.name!r}: a step has no '--- stdout' section")


def finish_case(case):
    for step in case.steps:
        step.stdout = b"".join(step.stdout)
        step.files = {name: b"".join(lines) for name, lines in step.files.items()}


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

    def run(self, program, args, install_dir, check=False, cwd=None):
        env = dict(self.env)
        if self.kind == "linux":
            env["VELMORA_HOME"] = install_dir
        result = subprocess.run(self.command(program, args), env=env, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, timeout=PROCESS_TIMEOUT, cwd=cwd)
        if check and result.returncode != 0:
            raise CaseError(f"{program} {' '.join(args)} failed ({result.returncode}): "
                            f"{result.stdout.decode(errors='replace')}"
                            f"{result.stderr.decode(errors='replace')}")
        return result

    def point_registry(self, install_dir):
        """Windows: the installation directory is a registry value; None removes it.

        Under Wine a run of reg.exe now and then ends without having done anything (the same
        silent runs the cases retry), which would leave the value naming the previous case's
        installation; so the value is read back and the change made again until it holds."""
        if self.kind != "win":
            return
        wanted = None if install_dir is None else self.path_for_program(install_dir)
        if wanted is None:
            change = ["reg", "delete", REGISTRY_KEY, "/v", REGISTRY_VALUE, "/f"]
        else:
            change = ["reg", "add", REGISTRY_KEY, "/v", REGISTRY_VALUE, "/t", "REG_SZ", "/d",
                      wanted, "/f"]
        for _ in range(5):
            subprocess.run([self.wine] + change, env=self.env, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, timeout=PROCESS_TIMEOUT)
            if self.registry_value() == wanted:
                return
        raise CaseError(f"the registry value {REGISTRY_VALUE} could not be set to {wanted}")

    def registry_value(self):
        """The installation directory the registry names, or None when there is no value."""
        query = subprocess.run([self.wine, "reg", "query", REGISTRY_KEY, "/v", REGISTRY_VALUE],
                               env=self.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                               timeout=PROCESS_TIMEOUT)
        for line in query.stdout.decode(errors="replace").splitlines():
            fields = line.split(None, 2)
            if len(fields) == 3 and fields[0] == REGISTRY_VALUE and fields[1] == "REG_SZ":
                return fields[2].rstrip("\r\n ")
        return None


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
        print(f"note {case.name}: a run under Wine printed nothing at all; running the case again")
        problems, _ = run_case_once(host, case)
    return problems


def copy_into(directory, target, source):
    path = os.path.join(directory, target)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    shutil.copyfile(source, path)


def run_case_once(host, case):
    install_dir = tempfile.mkdtemp(prefix="dravo-e2e-")
    work_dir = tempfile.mkdtemp(prefix="dravo-e2e-work-")
    problems = []
    silent = False
    try:
        if case.install is not None:
            host.run("dravo-emu", ["init", host.path_for_program(install_dir), "--scenario",
                                   scenario_argument(host, case)], install_dir, check=True)
        for target, source in case.install_files:
            copy_into(install_dir, target, os.path.join(case.directory, source))
        for target, source in case.work_files:
            copy_into(work_dir, target, os.path.join(case.directory, source))
        host.point_registry(install_dir if case.install is not None else None)
        for number, step in enumerate(case.steps, 1):
            step_problems, result = run_step(host, case, step, install_dir, work_dir)
            if step_problems and step.stdout and not result.stdout \
                    and not result.stderr:
                silent = True
            if len(case.steps) > 1:
                step_problems = [f"step {number} ({' '.join(step.args)}): {p}"
                                 for p in step_problems]
            problems += step_problems
            if step_problems:
                break
    finally:
        shutil.rmtree(install_dir, ignore_errors=True)
        shutil.rmtree(work_dir, ignore_errors=True)
    return problems, silent


def run_step(host, case, step, install_dir, work_dir):
    for command, args in step.emu_commands:
        host.run("dravo-emu", [command, host.path_for_program(install_dir)] + args, install_dir,
                 check=True)
    args = step.args
    if step.program == "dravo-emu":
        args = [args[0], host.path_for_program(install_dir)] + args[1:]
    before = snapshot(install_dir)
    result = host.run(step.program, args, install_dir, cwd=work_dir)
    after = snapshot(install_dir)

    problems = []
    stdout = result.stdout.replace(b"\r\n", b"\n") if host.kind == "win" else result.stdout
    if stdout != step.stdout:
        problems.append("standard output differs (- expected, + actual):\n" +
                        show_diff(step.stdout, stdout))
    if result.returncode != step.exit_status:
        problems.append(f"exit status {result.returncode}, expected {step.exit_status}")
    for name, expected in step.files.items():
        path = os.path.join(work_dir, name)
        if not os.path.exists(path):
            problems.append(f"the run left no file {name}")
            continue
        with open(path, "rb") as f:
            actual = f.read()
        if actual != expected:
            problems.append(f"file {name} differs (- expected, + actual):\n" +
                            show_diff(expected, actual))
    problems += check_file_data(work_dir, step.file_checks)
    if case.install is None and after:
        problems.append(f"the run wrote into an empty installation directory: {sorted(after)}")
    if case.check_no_log:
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
