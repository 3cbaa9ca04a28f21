#!/usr/bin/env python3
"""dravo(1) and the bash completion script, as the build generated them: the man page renders
without a warning and documents every verb; the completion function completes verbs, options,
targets, parameter names and values the way a user types them.

  docs_test.py MAN_PAGE COMPLETION_SCRIPT
"""

import os
import subprocess
import sys

# A command line up to the cursor, and what completion must offer there.
COMPLETIONS = [
    ("dravo se", "set"),
    ("dravo show", "show showtask showversion"),
    ("dravo create -", "-e -examine -h -help"),
    ("dravo show ctlr0/", "ctlr0/pdisk ctlr0/vdisk"),
    ("dravo rebuild ctlr1/", "ctlr1/pdisk"),
    ("dravo create ctlr0/vdisk'*' r", "raid="),
    ("dravo set ctlr0 cachemode=d", "disable"),
    ("dravo set ctlr0 rebuildmode=", "auto manual"),
    ("dravo locate ctlr0/pdisk0-1 op=st", "start stop"),
    ("dravo frobnicate ", ""),
]

COMPLETE = r'''
source "$1"
line=$2
read -ra COMP_WORDS <<<"${line//=/ = }"
[[ $line == *[[:space:]] || $line == *= ]] && COMP_WORDS+=("")
COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
COMP_LINE=$line
COMP_POINT=${#line}
_dravo
echo "${COMPREPLY[*]}"
'''


def fail(message):
    print(f"FAIL: {message}")
    sys.exit(1)


def main():
    man_page, completion = sys.argv[1], sys.argv[2]
    env = dict(os.environ, MANWIDTH="80", LC_ALL="C.UTF-8")
    render = subprocess.run(["man", "--warnings", "-l", man_page], env=env,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
    if render.returncode != 0 or render.stderr:
        fail(f"man -l: {render.returncode}\n{render.stderr.decode()}")
    text = render.stdout.decode()
    for verb in ["show", "set", "create", "delete", "rebuild", "locate", "assignspare",
                 "dumplog", "scsipassthru", "atapassthru", "showversion", "help"]:
        if f"\n   {verb}\n" not in text:
            fail(f"the man page has no section for {verb}")

    for line, expected in COMPLETIONS:
        got = subprocess.run(["bash", "-c", COMPLETE, "complete", completion, line],
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
        if got.returncode != 0 or got.stderr:
            fail(f"{line!r}: bash failed\n{got.stderr.decode()}")
        offered = " ".join(sorted(got.stdout.decode().split()))
        if offered != " ".join(sorted(expected.split())):
            fail(f"{line!r}: offered {offered!r}, expected {expected!r}")
    print("ok")


if __name__ == "__main__":
    main()
