#!/usr/bin/env bash
# Builds everything and runs every test: the native unit tests (also under AddressSanitizer and
# UndefinedBehaviorSanitizer), the same unit tests as Windows programs under Wine (x86_64 and
# i686), the integration tests that drive Mirokane.exe, the update check against hostile web
# servers, and a bounded, repeatable run of each fuzz target.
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
build linux-asan || build_ok=0
build win64 || build_ok=0
build win32 || build_ok=0

run_ctest linux
run_ctest linux-asan

echo "== package linux"
if cmake --build --preset linux --target package >"$log/package-linux.log" 2>&1 &&
    bash tests/package/debian.sh build/linux/mirokane_*.deb >>"$log/package-linux.log" 2>&1; then
    passed=$((passed + 1))
    grep -E '^(lintian|print-times|PASSED)' "$log/package-linux.log"
else
    failed=$((failed + 1))
    tail -n 20 "$log/package-linux.log"
fi

# One Wine prefix and one X server for all Windows tests of this run.
export MK_WINE_ROOT="$root/build/wine"
rm -rf "$MK_WINE_ROOT/prefix"
source scripts/wine-env.sh || exit 1
run_ctest win64
run_ctest win32

# The releases, built and tried as a user would.
version=$(sed -n 's/^project(Mirokane VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
digits=${version//./}
for preset in win64 win32; do
    echo "== package $preset"
    if cmake --build --preset "$preset" --target package >"$log/package-$preset.log" 2>&1 &&
        bash tests/package/windows-zip.sh "build/$preset/Kadrilo$digits.zip" "$version" \
            >>"$log/package-$preset.log" 2>&1; then
        passed=$((passed + 1))
        grep -E '^(archive|PASSED|SKIPPED)' "$log/package-$preset.log"
    else
        failed=$((failed + 1))
        tail -n 20 "$log/package-$preset.log"
    fi
done
wineserver -k 2>/dev/null
[ -f "$MK_WINE_ROOT/xvfb.pid" ] && kill "$(cat "$MK_WINE_ROOT/xvfb.pid")" 2>/dev/null

# Each fuzz target from a fresh corpus with a fixed seed and number of runs: the same inputs
# every time. scripts/fuzz-long.sh explores further.
for target in settings reading; do
    echo "== fuzz $target"
    rm -rf "build/fuzz-$target/corpus"
    if bash "scripts/fuzz-$target.sh" >"$log/fuzz-$target.log" 2>&1; then
        passed=$((passed + 1))
        grep -E '^Done [0-9]+ runs' "$log/fuzz-$target.log" | tail -n 1
    else
        failed=$((failed + 1))
        tail -n 30 "$log/fuzz-$target.log"
    fi
done

[ $build_ok = 1 ] || failed=$((failed + 1))
echo
[ $skipped -gt 0 ] && echo "($skipped skipped: see the Skipped lines above)"
echo "$passed passed, $failed failed"
[ $failed -eq 0 ]
