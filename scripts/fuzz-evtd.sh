#!/usr/bin/env bash
# Builds the event service's fuzz targets with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) into build-fuzz/ and runs each for the given number of seconds
# (default 600): the main-pipe packet check and the ring file reader. The corpora start from one
# packet of every request and a few rings, and are kept in build-fuzz/ between runs.
# Usage: scripts/fuzz-evtd.sh [SECONDS] [request|ring]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/install-deps.sh cmake ninja-build clang libclang-rt-dev nlohmann-json3-dev python3
seconds=${1:-600}
only=${2:-}
# clang knows no gnu_printf attribute and takes the log facility's va_list formats for literals it
# cannot see: hence the two -Wno.
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -g -Wno-ignored-attributes -Wno-error=format-nonliteral"

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DDRAVO_FUZZ=ON -DDRAVO_TESTS=OFF -DDRAVO_BENCHMARKS=OFF >/dev/null
cmake --build build-fuzz -j 4 --target evtd_request_fuzz evtd_ring_fuzz

# Seeds: a 904-byte packet of each request (the client pipe named for process 4242), and rings
# that are empty, partly filled and wrapped round.
python3 - build-fuzz/corpus-evtd-request build-fuzz/corpus-evtd-ring <<'PY'
import os, struct, sys
requests, rings = sys.argv[1], sys.argv[2]
os.makedirs(requests, exist_ok=True)
os.makedirs(rings, exist_ok=True)
def packet(code, pipe=b""):
    body = bytearray(904)
    body[0], body[1] = 0x41, code
    body[4:4 + len(pipe)] = pipe
    struct.pack_into("<I", body, 104, 2)
    if code == 3:
        struct.pack_into("<BxxxIIIIxxxxI", body, 312 + 8, 0, 8, 2, 0xFFFFFFFF, 9131, 2)
        text = b"cache mode is disabled "
        body[312 + 80:312 + 80 + len(text)] = text
    return bytes(body)
for name, data in {"register": packet(1, b"\\\\.\\Pipe\\Aen2Kad4242"),
                   "deregister": packet(0, b"\\\\.\\Pipe\\Aen2Kad4242"),
                   "event": packet(3), "stop": packet(0x53)}.items():
    open(os.path.join(requests, "seed-" + name), "wb").write(data)
def line(text):
    return text.ljust(659).encode() + b"\n"
def ring(first, valid, stored):
    header = line(f"RECORD_SIZE=660 MAX_NUM_REC=4 FIRST_REC_LOC={first} VALID_RECS={valid}")
    return header + b"".join(line(f"CTLR:0|TEXT:r{i}|01/04/2027 12:00:00") for i in range(stored))
for name, data in {"empty": ring(1, 0, 0), "two": ring(1, 2, 2), "full": ring(3, 4, 4)}.items():
    open(os.path.join(rings, "seed-" + name), "wb").write(data)
PY

run() {
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  build-fuzz/bin/"$1" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len="$3" \
    -artifact_prefix=build-fuzz/"$1"- -print_final_stats=1 "$2"
}
if [[ -z $only || $only == request ]]; then
  run evtd_request_fuzz build-fuzz/corpus-evtd-request 2048
fi
if [[ -z $only || $only == ring ]]; then
  run evtd_ring_fuzz build-fuzz/corpus-evtd-ring 8192
fi
