#!/usr/bin/env python3
"""The shared library's export surface: KadInvokeMethod and nothing else.

Usage: exports_test.py OBJDUMP LIBRARY
Reads the dynamic symbol table of an ELF library (objdump -T) or the export table of a PE DLL
(objdump -p) and fails when any other name leaves the library, or the entry point is missing.
"""
import re
import subprocess
import sys

EXPECTED = ["KadInvokeMethod"]


def elf_exports(objdump, library):
    # "0000000000658445 g    DF .text  0000000000000151  Base  KadInvokeMethod"; undefined
    # symbols (what the library imports) have the section *UND*.
    text = subprocess.run([objdump, "-T", library], check=True, capture_output=True,
                          text=True).stdout
    names = []
    for line in text.splitlines():
        fields = line.split()
        if len(fields) < 6 or not re.fullmatch(r"[0-9a-f]{8,}", fields[0]):
            continue
        if "*UND*" in fields:
            continue
        names.append(fields[-1])
    return names


def pe_exports(objdump, library):
    # The export table's name list: "[Ordinal/Name Pointer] Table" followed by "\t[   0] Name"
    # lines up to the next blank line.
    text = subprocess.run([objdump, "-p", library], check=True, capture_output=True,
                          text=True).stdout
    names = []
    in_table = False
    for line in text.splitlines():
        if line.startswith("[Ordinal/Name Pointer] Table"):
            in_table = True
            continue
        if in_table:
            match = re.match(r"\s*\[\s*\d+\]\s+(\S+)", line)
            if not match:
                break
            names.append(match.group(1))
    return names


def main():
    objdump, library = sys.argv[1], sys.argv[2]
    with open(library, "rb") as f:
        magic = f.read(4)
    names = elf_exports(objdump, library) if magic == b"\x7fELF" else pe_exports(objdump, library)
    if sorted(names) != EXPECTED:
        print(f"{library} exports {sorted(names)}, expected {EXPECTED}")
        return 1
    print(f"{library} exports {EXPECTED[0]} alone")
    return 0


if __name__ == "__main__":
    sys.exit(main())
