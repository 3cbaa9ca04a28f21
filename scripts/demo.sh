#!/usr/bin/env bash
# Builds dravo and runs it against a demo installation (./demo) whose emulated controller comes
# from the default scenario. Extra arguments are passed to dravo instead of the default command.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DDRAVO_TESTS=OFF -DDRAVO_BENCHMARKS=OFF >/dev/null
cmake --build build --target dravo >/dev/null
if [ $# -eq 0 ]; then set -- show "ctlr'*'"; fi
exec build/bin/dravo "$@"
