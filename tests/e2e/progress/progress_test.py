#!/usr/bin/env python3
"""A firmware download draws its progress on standard error when that is a terminal, and only
then; standard output is the same byte for byte either way.

  progress_test.py BIN_DIR
"""

import os
import pty
import subprocess
import sys
import tempfile


def fail(message):
    print(f"FAIL: {message}")
    sys.exit(1)


def run(bin_dir, install, stderr_on_terminal):
    command = [os.path.join(bin_dir, "dravo"), "update", "ctlr0", "file=image.bin"]
    env = dict(os.environ, VELMORA_HOME=install)
    if not stderr_on_terminal:
        result = subprocess.run(command, cwd=install, env=env, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, timeout=120)
        return result.returncode, result.stdout, result.stderr
    controller, terminal = pty.openpty()
    process = subprocess.Popen(command, cwd=install, env=env, stdout=subprocess.PIPE,
                               stderr=terminal)
    os.close(terminal)
    drawn = b""
    while True:
        try:
            chunk = os.read(controller, 4096)
        except OSError:  # the terminal closed with the process
            break
        if not chunk:
            break
        drawn += chunk
    stdout = process.stdout.read()
    process.wait(timeout=120)
    os.close(controller)
    return process.returncode, stdout, drawn


def main():
    bin_dir = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory() as install:
        subprocess.run([os.path.join(bin_dir, "dravo-emu"), "init", install], check=True,
                       stdout=subprocess.DEVNULL)
        with open(os.path.join(install, "image.bin"), "wb") as image:
            image.write(bytes(i % 251 for i in range(3 * 4096 + 100)))  # four pieces

        code, plain_stdout, plain_stderr = run(bin_dir, install, False)
        if code != 0 or plain_stderr != b"":
            fail(f"redirected run: status {code}, standard error {plain_stderr!r}")
        code, stdout, drawn = run(bin_dir, install, True)
        if code != 0 or stdout != plain_stdout:
            fail(f"terminal run: status {code}, standard output\n{stdout!r}\nnot\n{plain_stdout!r}")
        # The terminal turns "\n" into "\r\n".
        expected = (b"\rFirmware download:  33%\rFirmware download:  66%"
                    b"\rFirmware download:  99%\rFirmware download: 100%\r\n")
        if drawn != expected:
            fail(f"progress drawn {drawn!r}, expected {expected!r}")
    print("ok")


if __name__ == "__main__":
    main()
