#!/usr/bin/env bash
# Builds the settings fuzz target with clang's libFuzzer (outside the CMake build) and runs it
# for a bounded time. Exits non-zero when the target crashes, leaks or times out.
# MK_FUZZ_SECONDS (default 120) bounds the run; MK_FUZZ_DIR holds the build and the corpus.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${MK_FUZZ_DIR:-$root/build/fuzz-settings}
seconds=${MK_FUZZ_SECONDS:-120}
mkdir -p "$out/corpus"

sources=(
    core/app/fuzz/SettingsFuzz.cpp
    core/app/StoredSettings.cpp
    core/settings/ValueText.cpp
    core/settings/DateTimeParse.cpp
    core/settings/IniValues.cpp
    core/settings/SettingsFile.cpp
    core/clock/KeptClock.cpp
    core/settings/IniFile.cpp
    core/common/DateTime.cpp
    core/common/DateText.cpp
)
exe=$out/settings_fuzz
newest=$(cd "$root" && ls -t "${sources[@]}" core/app/StoredSettings.h core/settings/*.h core/common/*.h | head -1)
if [ ! -x "$exe" ] || [ "$root/$newest" -nt "$exe" ]; then
    (cd "$root" && clang++ -std=c++20 -g -O1 -I"$root" \
        -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
        "${sources[@]}" -o "$exe")
fi

cd "$out"
# A fixed seed and a fixed number of runs make the test command's run repeatable; set
# MK_FUZZ_SEED and MK_FUZZ_RUNS to explore further.
"$exe" -seed="${MK_FUZZ_SEED:-1}" -runs="${MK_FUZZ_RUNS:-300000}" -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 corpus "$root/core/app/fuzz/seeds"
