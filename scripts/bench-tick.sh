#!/usr/bin/env bash
# Builds tick_bench natively and prints the cost of one full display tick (ShowElapsedTime with
# the determined boot time plus the notification check) on the fake platform: the wall-clock
# microseconds per tick and the instructions per tick counted by callgrind.
#
# Usage: scripts/bench-tick.sh [ticks]   (default 200000; callgrind runs a tenth of them)
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/bench-linux
ticks=${1:-200000}
grind_ticks=$(( ticks / 10 > 0 ? ticks / 10 : 1 ))

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j2 --target tick_bench >/dev/null
bench="$build/core/app/tick_bench"

echo "== wall clock"
"$bench" "$ticks"

echo "== callgrind (only the tick loop is counted)"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$out/callgrind.out" \
    "$bench" "$grind_ticks" >/dev/null 2>"$out/valgrind.log"
total=$(sed -n 's/^summary: *\([0-9]*\).*/\1/p' "$out/callgrind.out")
if [ -z "$total" ]; then
    total=$(sed -n 's/^totals: *\([0-9]*\).*/\1/p' "$out/callgrind.out")
fi
echo "ticks: $grind_ticks"
echo "instructions: $total"
echo "instructions per tick: $(( total / grind_ticks )) (averaged over the ticks that move the seconds and those that do not)"
