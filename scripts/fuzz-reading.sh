#!/usr/bin/env bash
# Builds the speech reading's fuzz target with clang's libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer (outside the CMake build) and runs it for a bounded number of runs.
# Exits non-zero when the target crashes, leaks, breaks a property or times out.
# MK_FUZZ_SEED, MK_FUZZ_RUNS (default 300000) and MK_FUZZ_SECONDS (default 60) shape the run;
# MK_FUZZ_DIR holds the build and the corpus.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${MK_FUZZ_DIR:-$root/build/fuzz-reading}
mkdir -p "$out/corpus"

sources=(speech/fuzz/ReadingFuzz.cpp speech/Reading.cpp)
exe=$out/reading_fuzz
newest=$(cd "$root" && ls -t "${sources[@]}" speech/Reading.h | head -1)
if [ ! -x "$exe" ] || [ "$root/$newest" -nt "$exe" ]; then
    (cd "$root" && clang++ -std=c++20 -g -O1 -I"$root" \
        -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
        "${sources[@]}" -o "$exe")
fi

cd "$out"
# A fixed seed and a fixed number of runs make the test command's run repeatable.
"$exe" -seed="${MK_FUZZ_SEED:-1}" -runs="${MK_FUZZ_RUNS:-300000}" \
    -max_total_time="${MK_FUZZ_SECONDS:-60}" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 corpus "$root/speech/fuzz/seeds"
