#!/usr/bin/env python3
"""`cmake --install` of this build lays out an installation that dravo finds by itself.

  install_test.py BUILD_DIR
"""

import os
import stat
import subprocess
import sys
import tempfile

EXPECTED_MODES = {"bin": 0o755, "conf": 0o755, "log": 0o750, "run": 0o750}


def fail(message):
    print(f"FAIL: {message}")
    sys.exit(1)


def run(args, env=None):
    result = subprocess.run(args, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            timeout=120)
    return result.returncode, result.stdout.decode()


def main():
    build = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory() as root:
        prefix = os.path.join(root, "velmora")
        code, out = run(["cmake", "--install", build, "--prefix", prefix])
        if code != 0:
            fail(f"cmake --install: {code}\n{out}")
        for name, mode in EXPECTED_MODES.items():
            path = os.path.join(prefix, name)
            if not os.path.isdir(path):
                fail(f"{name}/ is missing")
            if stat.S_IMODE(os.stat(path).st_mode) != mode:
                fail(f"{name}/ has mode {stat.S_IMODE(os.stat(path).st_mode):o}, expected {mode:o}")
        for program in ["dravo", "dravo-emu", "dravo-exporter", "libkadlib.so", "kadplatform.so"]:
            if not os.path.exists(os.path.join(prefix, "bin", program)):
                fail(f"bin/{program} is missing")
        for document in ["share/man/man1/dravo.1", "share/bash-completion/completions/dravo"]:
            if not os.path.exists(os.path.join(prefix, document)):
                fail(f"{document} is missing")

        # The installed dravo finds its installation from where it lies: no VELMORA_HOME.
        env = {k: v for k, v in os.environ.items() if k != "VELMORA_HOME"}
        code, out = run([os.path.join(prefix, "bin", "dravo-emu"), "init", prefix], env)
        if code != 0:
            fail(f"dravo-emu init: {code}\n{out}")
        show = ["show", "ctlr'*'"]
        installed = run([os.path.join(prefix, "bin", "dravo")] + show, env)
        built = run([os.path.join(build, "bin", "dravo")] + show, dict(env, VELMORA_HOME=prefix))
        if installed != built or installed[0] != 0 or "Properties for Controller 0" not in installed[1]:
            fail(f"installed dravo: {installed}\nbuilt dravo: {built}")
    print("ok")


if __name__ == "__main__":
    main()
