#!/usr/bin/env bash
# Builds Mirokane and starts it under Wine. Without a DISPLAY it starts its own X server, waits
# for the window, saves a screenshot and keeps running until interrupted.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

bash scripts/setup.sh || exit 1
cmake --preset win64 >/dev/null &&
    cmake --build --preset win64 -j "$(nproc)" --target Mirokane AquesTalkDa || exit 1

export MK_WINE_ROOT="$root/build/wine-run"
if [ -n "${DISPLAY:-}" ]; then
    export MK_OWN_DISPLAY=0
fi
source scripts/wine-env.sh || exit 1

cleanup() {
    wineserver -k 2>/dev/null
    if [ "${MK_OWN_DISPLAY:-1}" = 1 ] && [ -f "$MK_WINE_ROOT/xvfb.pid" ]; then
        kill "$(cat "$MK_WINE_ROOT/xvfb.pid")" 2>/dev/null
    fi
}
trap cleanup EXIT INT TERM

"$MK_WINE" build/win64/Mirokane.exe "$@" 2> >(grep -v 'Read access denied for device' >&2) &
app=$!

if [ "${MK_OWN_DISPLAY:-1}" = 1 ]; then
    for _ in $(seq 1 100); do
        xdotool search --name '^Mirokane\?$' >/dev/null 2>&1 && break
        sleep 0.2
    done
    sleep 1.5  # the first ticks fill in the times
    shot="$root/build/mirokane-screenshot.png"
    import -window root "$shot" && echo "Screenshot: $shot"
    echo "Mirokane is running on display $DISPLAY; press Ctrl+C to stop."
fi
wait $app
