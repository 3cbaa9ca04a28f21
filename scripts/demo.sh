#!/usr/bin/env bash
# The main job: builds dravo and dravo-emu, makes (or reuses) the demo installation ./demo whose
# emulated controller comes from the default scenario, and runs dravo against it. Arguments are
# passed to dravo instead of the default command, show ctlr'*'.
#
#   scripts/demo.sh                       # dravo show ctlr'*'
#   scripts/demo.sh show ctlr0/pdisk'*'   # any other command
#   build/bin/dravo-emu init demo         # start the demo installation afresh
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/install-deps.sh cmake ninja-build g++ nlohmann-json3-dev
# A build directory that exists keeps its own configuration (tests and all); a new one gets
# only what the demo needs.
if [ ! -f build/CMakeCache.txt ]; then
  cmake -S . -B build -G Ninja -DDRAVO_TESTS=OFF -DDRAVO_BENCHMARKS=OFF >/dev/null
fi
# Quiet unless the build fails; then it runs again to show why.
cmake --build build --target dravo dravo-emu >/dev/null 2>&1 || cmake --build build --target dravo dravo-emu
demo="$PWD/demo"
if [ ! -f "$demo/emu/port0.state" ]; then
  build/bin/dravo-emu init "$demo" --scenario default >/dev/null
fi
if [ $# -eq 0 ]; then set -- show "ctlr'*'"; fi
VELMORA_HOME="$demo" exec build/bin/dravo "$@"
