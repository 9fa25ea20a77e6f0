#!/usr/bin/env bash
# A longer exploration of every fuzz target than the test command's fixed run: a random seed,
# no limit on the number of runs, MK_FUZZ_SECONDS (default 600) per target, and the corpus
# kept in build/fuzz-<target>/corpus between runs. Not part of scripts/test.sh.
# A crash leaves its input as crash-* in build/fuzz-<target>/; add it to the target's seeds
# once fixed.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export MK_FUZZ_SECONDS=${MK_FUZZ_SECONDS:-600}
export MK_FUZZ_RUNS=-1
status=0
for target in settings reading; do
    seed=${MK_FUZZ_SEED:-$RANDOM}
    echo "== fuzz $target for ${MK_FUZZ_SECONDS} s, seed $seed"
    if MK_FUZZ_SEED=$seed bash "$root/scripts/fuzz-$target.sh" >"$root/build/fuzz-$target.log" 2>&1; then
        grep -E '^Done [0-9]+ runs' "$root/build/fuzz-$target.log" | tail -n 1
    else
        status=1
        tail -n 30 "$root/build/fuzz-$target.log"
    fi
done
exit $status
