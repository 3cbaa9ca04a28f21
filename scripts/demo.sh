#!/usr/bin/env bash
# The main job: builds dravo, dravo-emu and dravo-evtd, makes (or reuses) the demo installation
# ./demo whose emulated controller comes from the default scenario, and runs dravo against it with
# the event service serving the demo (started for the run and stopped after it, unless it was
# running already), so that changing commands run at their real speed and their events land in
# demo/log/AenEventsLog.log. Arguments are passed to dravo instead of the default command,
# show ctlr'*'.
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
targets=(--target dravo dravo-emu dravo-evtd)
cmake --build build "${targets[@]}" >/dev/null 2>&1 || cmake --build build "${targets[@]}"
demo="$PWD/demo"
if [ ! -f "$demo/emu/port0.state" ]; then
  build/bin/dravo-emu init "$demo" --scenario default >/dev/null
fi
if [ $# -eq 0 ]; then set -- show "ctlr'*'"; fi
export VELMORA_HOME="$demo"
if ! build/bin/dravo-evtd status "$demo" >/dev/null; then
  build/bin/dravo-evtd serve "$demo" >/dev/null 2>>"$demo/log/dravo-evtd.log" &
  trap 'build/bin/dravo-evtd stop "$demo" >/dev/null 2>&1 || true' EXIT
  for _ in $(seq 50); do
    build/bin/dravo-evtd status "$demo" >/dev/null && break
    sleep 0.1
  done
fi
status=0
build/bin/dravo "$@" || status=$?
exit "$status"
