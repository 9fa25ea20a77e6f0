#!/usr/bin/env bash
# Times the Windows program's start-time determination under Wine from outside: from the launch
# until its work-start child (the copy started with --work-start-sources) has ended, which is
# when the determination has its answer. The process table is looked at every 5 ms. Prints one
# line per run and the median. A benchmark, not a test.
#
# Usage: scripts/bench-determination.sh [runs] [exe]   (default 6, build/win64/Mirokane.exe)
# Needs an X display with a tray (DISPLAY) or runs its own Xvfb through scripts/wine-env.sh.
set -uo pipefail
cd "$(dirname "$0")/.."
runs=${1:-6}
exe=${2:-build/win64/Mirokane.exe}
export MK_WINE_ROOT=${MK_WINE_ROOT:-$PWD/build/determination-wine}
# shellcheck source=/dev/null
source scripts/wine-env.sh
wineserver -p 60
"$MK_WINE" cmd /c exit >/dev/null 2>&1

now_ms() { date +%s%3N; }
child_running() {
    local pid
    for pid in $(pgrep -f -- '--work-start-sources'); do
        tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" &&
            return 0
    done
    return 1
}

times=()
for i in $(seq 1 "$runs"); do
    start=$(now_ms)
    "$MK_WINE" "$exe" >/dev/null 2>&1 &
    launcher=$!
    seen="" gone=""
    while [ $(($(now_ms) - start)) -lt 30000 ]; do
        if child_running; then
            [ -z "$seen" ] && seen=$(($(now_ms) - start))
        elif [ -n "$seen" ]; then
            gone=$(($(now_ms) - start))
            break
        fi
        sleep 0.005
    done
    echo "run $i: child seen at ${seen:--} ms, ended (determination answered) at ${gone:--} ms"
    [ -n "$gone" ] && times+=("$gone")
    pid=$(pgrep -f -- "$(basename "$exe")" | while read -r p; do
        tr '\0' '\n' <"/proc/$p/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" && echo "$p"
    done | head -1)
    [ -n "$pid" ] && kill "$pid"
    kill "$launcher" 2>/dev/null
    sleep 1
done
printf '%s\n' "${times[@]}" | sort -n | awk '{t[NR] = $1} END {
    if (NR) printf "median of %d: %d ms (min %d, max %d)\n", NR,
        (NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2), t[1], t[NR] }'
wineserver -k 2>/dev/null
