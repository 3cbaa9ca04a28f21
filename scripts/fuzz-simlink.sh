#!/usr/bin/env bash
# Builds the simulator link's fuzz targets with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) into build-fuzz/ and runs each for the given number of seconds
# (default 600): sim_request_fuzz (the simulator host's reading of a request and its answer) and
# sim_response_fuzz (the library's reading of an answer). The corpora start from one well-formed
# request and answer per call of the size table and are kept in build-fuzz/corpus-sim-* between
# runs. Crashing inputs land in build-fuzz/.
# Usage: scripts/fuzz-simlink.sh [SECONDS] [request|response]
set -euo pipefail
cd "$(dirname "$0")/.."
# libclang-rt-dev holds libFuzzer and the sanitizer runtimes; clang only recommends it.
source scripts/install-deps.sh cmake ninja-build clang libclang-rt-dev nlohmann-json3-dev python3
seconds=${1:-600}
only=${2:-}
# clang knows no gnu_printf format attribute (the log header names it for MinGW), hence the -Wno
# options: without it the log's own format arguments count as non-literal.
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -g -Wno-ignored-attributes -Wno-error=format-nonliteral"

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DDRAVO_FUZZ=ON -DDRAVO_TESTS=OFF -DDRAVO_BENCHMARKS=OFF >/dev/null
cmake --build build-fuzz -j 4 --target sim_request_fuzz sim_response_fuzz

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# Seeds from the size table: (index, input bytes, answer bytes after the header) per row, read
# from the header so that the seeds follow the table.
python3 - build-fuzz/corpus-sim-request build-fuzz/corpus-sim-response kadlib/links/sim_sizes.h \
  kadlib/kadlib.h <<'PY'
import os, re, struct, sys
requests, responses, table, api = sys.argv[1:5]
indices = dict(re.findall(r'(kApi\w+) = (\d+)', open(api).read()))
os.makedirs(requests, exist_ok=True)
os.makedirs(responses, exist_ok=True)
rows = re.findall(r'\{(kApi\w+), "(\w+)", (\d+), (\d+), [^,]+, (\d+), (?:true|false)\}',
                  open(table).read())
for position, (api_name, name, inputs, _, answer) in enumerate(rows):
    header = struct.pack("<IB3xII", 0x89ABCDEF, 0x50, 0, 0)
    request = header[:12] + struct.pack("<I", int(indices[api_name])) + bytes(int(inputs))
    open(os.path.join(requests, "seed-" + name), "wb").write(request)
    open(os.path.join(responses, "seed-" + name), "wb").write(
        bytes([position]) + header + bytes(int(answer)))
    open(os.path.join(responses, "seed-code-" + name), "wb").write(
        bytes([position]) + header + struct.pack("<I", 101))
PY

run() {  # target corpus max_len
  build-fuzz/bin/"$1" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len="$3" \
    -artifact_prefix=build-fuzz/"$1"- -print_final_stats=1 "$2"
}

if [[ -z $only || $only == request ]]; then
  run sim_request_fuzz build-fuzz/corpus-sim-request 256
fi
if [[ -z $only || $only == response ]]; then
  run sim_response_fuzz build-fuzz/corpus-sim-response 4400
fi
