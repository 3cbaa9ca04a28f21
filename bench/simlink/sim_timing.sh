#!/usr/bin/env bash
# Whole-process timing of `dravo show ctlr'*'` in simulator mode (against a running dravo-sim)
# and in hardware mode (the emulated controller), on two fresh installations of one scenario,
# with farm-bench taking them in turn. Simulator mode waits one second before it reads the
# registration's acknowledgement; that wait is a fixed cost of the mode, so the exchange cost is
# reported apart: the simulator-mode median less 1.000 s.
#   bench/simlink/sim_timing.sh [BIN_DIR] [RUNS] [SCENARIO]     (default build/bin 20 default)
set -euo pipefail
bin=$(cd "${1:-build/bin}" && pwd)
runs=${2:-20}
scenario=${3:-default}
work=$(mktemp -d)
sim_pid=
cleanup() {
  [[ -n $sim_pid ]] && kill "$sim_pid" 2>/dev/null && wait "$sim_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

"$bin/dravo-emu" init "$work/hardware" --scenario "$scenario" >/dev/null
"$bin/dravo-emu" init "$work/simulator" --scenario "$scenario" >/dev/null
echo "SIM_FLAG = 1" >"$work/simulator/conf/KadSimConf.txt"
VELMORA_HOME="$work/simulator" "$bin/dravo-sim" serve >"$work/sim.out" 2>&1 &
sim_pid=$!
for _ in $(seq 50); do grep -q "dravo-sim: serving" "$work/sim.out" && break; sleep 0.1; done
grep -q "dravo-sim: serving" "$work/sim.out" || { cat "$work/sim.out"; exit 1; }

report=$(farm-bench -n "$runs" --timeout $((runs * 4 + 20)) \
  --vs "env VELMORA_HOME=$work/hardware $bin/dravo show \"ctlr'*'\"" \
  -- env VELMORA_HOME="$work/simulator" "$bin/dravo" "show" "ctlr'*'")
echo "$report"
# The median wall time of A (simulator mode), less the registration's one-second wait.
wall=$(awk '/^A wall s/ {print $5; exit}' <<<"$report")
if [[ -n $wall ]]; then
  awk -v w="$wall" 'BEGIN { printf "simulator mode without the 1 s wait: %.4f s (median)\n", w - 1.0 }'
fi
