#!/usr/bin/env bash
# Builds everything and runs every test: the native unit tests, the same unit tests as Windows
# programs under Wine (x86_64 and i686) and the integration tests that drive Mirokane.exe.
# Ends with "N passed, N failed" and exits non-zero on any failure.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

bash scripts/setup.sh || exit 1

jobs=$(nproc)
log=build/test-logs
mkdir -p "$log"

build() {
    local preset=$1
    echo "== build $preset"
    cmake --preset "$preset" >"$log/configure-$preset.log" 2>&1 &&
        cmake --build --preset "$preset" -j "$jobs" >"$log/build-$preset.log" 2>&1
    local rc=$?
    if [ $rc -ne 0 ]; then
        tail -n 40 "$log/configure-$preset.log" "$log/build-$preset.log"
        echo "build of $preset failed"
    fi
    return $rc
}

passed=0
failed=0
skipped=0

# Adds up one ctest run from its summary lines.
count() {
    local out=$1
    local total fails skips
    total=$(sed -n 's/.*tests passed, \([0-9]*\) tests\{0,1\} failed out of \([0-9]*\).*/\2/p' "$out" | tail -n1)
    fails=$(sed -n 's/.*tests passed, \([0-9]*\) tests\{0,1\} failed out of \([0-9]*\).*/\1/p' "$out" | tail -n1)
    skips=$(grep -c '(Skipped)' "$out")
    if [ -z "$total" ]; then
        failed=$((failed + 1))
        return
    fi
    passed=$((passed + total - fails - skips))
    failed=$((failed + fails))
    skipped=$((skipped + skips))
}

run_ctest() {
    local preset=$1
    echo "== test $preset"
    ctest --preset "$preset" -j 1 2>&1 | tee "$log/test-$preset.log" | grep -E 'Test +#|tests passed|Skipped|Failed|\*\*\*' 
    count "$log/test-$preset.log"
}

build_ok=1
build linux || build_ok=0
build win64 || build_ok=0
build win32 || build_ok=0

run_ctest linux

# One Wine prefix and one X server for all Windows tests of this run.
export MK_WINE_ROOT="$root/build/wine"
rm -rf "$MK_WINE_ROOT/prefix"
source scripts/wine-env.sh || exit 1
run_ctest win64
run_ctest win32
wineserver -k 2>/dev/null
[ -f "$MK_WINE_ROOT/xvfb.pid" ] && kill "$(cat "$MK_WINE_ROOT/xvfb.pid")" 2>/dev/null

if [ -x scripts/fuzz-settings.sh ]; then
    echo "== fuzz settings"
    if bash scripts/fuzz-settings.sh >"$log/fuzz.log" 2>&1; then
        passed=$((passed + 1))
        tail -n 2 "$log/fuzz.log"
    else
        failed=$((failed + 1))
        tail -n 30 "$log/fuzz.log"
    fi
fi

[ $build_ok = 1 ] || failed=$((failed + 1))
echo
[ $skipped -gt 0 ] && echo "($skipped skipped: see the Skipped lines above)"
echo "$passed passed, $failed failed"
[ $failed -eq 0 ]
