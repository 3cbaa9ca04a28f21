#!/usr/bin/env python3
"""Every include of our own code follows an allowed edge between folders, so the layers stay
one-way: app above commands above cli; kadlib and the emulator side by side over wire and
platform, meeting in one wiring file; tools above everything.

Usage: allowed_includes.py [SOURCE_ROOT]
Prints each include that no edge allows, with its file and line, and fails if there is any.
"""
import pathlib
import re
import sys

# Folder (module) -> what it may include besides itself. A target is a module, or one header
# of a module (kadlib/kadlib.h: the public API and its record types, nothing of the library's
# inside). kadlib's own folders are layered too: the request transport and the event links
# know no device or controller operation.
ALLOWED = {
    "app": ["commands", "cli", "platform"],
    "commands": ["cli", "kadlib/kadlib.h", "platform"],
    "cli": ["platform", "kadlib/kadlib.h"],
    "kadlib": ["kadlib/controller", "kadlib/devices", "kadlib/links", "kadlib/transport",
               "wire", "platform"],
    "kadlib/controller": ["kadlib", "kadlib/devices", "kadlib/links", "kadlib/transport",
                          "wire", "platform"],
    "kadlib/devices": ["kadlib", "kadlib/links", "kadlib/transport", "wire", "platform"],
    "kadlib/links": ["kadlib", "wire", "platform"],
    "kadlib/transport": ["kadlib", "wire", "platform"],
    "emulator": ["wire", "platform"],
    "wire": [],
    "platform": [],
    "tools/*": ["commands", "cli", "kadlib", "kadlib/controller", "kadlib/devices",
                "kadlib/links", "kadlib/transport", "emulator", "wire", "platform"],
}

# Files allowed one edge more than their folder: the library installs the emulator as its device
# backend here, and nowhere else.
WIRING = {
    "kadlib/emulated_devices.cpp": ["emulator"],
}

SOURCE_FOLDERS = ["app", "commands", "cli", "kadlib", "emulator", "wire", "platform", "tools"]
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')


def module_of(path):
    """The module a repository path belongs to, or None when it is not ours."""
    parts = path.split("/")
    top = parts[0]
    if top not in SOURCE_FOLDERS:
        return None
    if top == "kadlib" and len(parts) > 2 and f"kadlib/{parts[1]}" in ALLOWED:
        return f"kadlib/{parts[1]}"
    if top == "tools" and len(parts) > 2:
        return f"tools/{parts[1]}"
    return top


def rules_of(module):
    return ALLOWED["tools/*"] if module.startswith("tools/") else ALLOWED[module]


def allowed(source, target):
    here, there = module_of(source), module_of(target)
    if there is None or here == there:
        return True
    targets = rules_of(here) + WIRING.get(source, [])
    return there in targets or target in targets


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else
                        pathlib.Path(__file__).resolve().parents[2])
    faults = []
    for folder in SOURCE_FOLDERS:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in (".h", ".cpp", ".hpp", ".inc"):
                continue
            source = path.relative_to(root).as_posix()
            lines = path.read_text(encoding="utf-8", errors="replace").splitlines()
            for number, line in enumerate(lines, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                target = match.group(1)
                if "/" not in target and (path.parent / target).exists():
                    target = (path.parent / target).relative_to(root).as_posix()
                if not allowed(source, target):
                    faults.append(f"{source}:{number}: {module_of(source)} -> {target}")
    for fault in faults:
        print(fault)
    print(f"{len(faults)} include(s) outside the allowed edges" if faults else
          "every include follows an allowed edge")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
