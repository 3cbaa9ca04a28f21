#!/usr/bin/env bash
# The concurrency run with the lock files removed under it: for the given number of seconds
# (default 60), processes assign and unassign hot spares with dravo (each command under the
# controller's lock, reading and writing back the array configuration) and advance the emulated
# clock with dravo-emu tick (each under the port's lock), while run/KadMutx0.lock and
# emu/*.lock are removed every 50 ms. The spare commands race each other by design: a disk
# listed as free or as a spare may have changed before the command runs, so "in use",
# "no spare found" and "invalid input" (a disk that is no longer a spare) are outcomes of the
# race. Exits non-zero when any other failure shows (such as a stale copy of the configuration
# refused, which needs two holders of the controller's lock) or the clock did not advance by one
# for every tick.
# Usage: scripts/lock-race.sh [SECONDS] [BIN_DIR]   (BIN_DIR default: build-san/bin)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
bin=$(realpath "${2:-build-san/bin}")
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
home=$work/home
"$bin/dravo-emu" init "$home" --scenario raid5-degraded >/dev/null
export VELMORA_HOME=$home
clock() { "$bin/dravo-emu" show "$home" | sed -n 's/^Port 0: .*, clock \([0-9]*\)$/\1/p'; }
start=$(clock)
end=$((SECONDS + seconds))

spares() {  # worker: alternating commands until the time is up; one line per failure
  local verb=assignspare
  while ((SECONDS < end)); do
    "$bin/dravo" "$verb" ctlr0 >"$work/out.$1" 2>&1 || {
      echo "dravo $verb: $(grep 'Return Code' "$work/out.$1")" >>"$work/failures"
    }
    [[ $verb == assignspare ]] && verb=unassignspare || verb=assignspare
  done
}
ticks() {  # worker: one line per tick made
  while ((SECONDS < end)); do
    if "$bin/dravo-emu" tick "$home" 1 >/dev/null 2>&1; then
      echo t >>"$work/ticks.$1"
    else
      echo "dravo-emu tick failed" >>"$work/failures"
    fi
  done
}

for i in 1 2 3 4 5 6 7 8; do spares "$i" & done
for i in 1 2 3 4; do ticks "$i" & done
while ((SECONDS < end)); do
  rm -f "$home"/run/KadMutx0.lock "$home"/emu/*.lock
  sleep 0.05
done
wait
touch "$work/failures"
made=$(cat "$work"/ticks.* 2>/dev/null | wc -l)
advanced=$(($(clock) - start))
failed=$(wc -l <"$work/failures")
unexpected=$(grep -cvE '0x1001000B|0x10010020|0x10000001' "$work/failures" || true)
echo "$seconds s: $made ticks made, clock advanced by $advanced; $failed commands lost the race" \
  "to another, $unexpected failed otherwise"
sort "$work/failures" | uniq -c
((unexpected == 0 && made == advanced))
