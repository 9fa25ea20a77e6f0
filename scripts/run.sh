#!/usr/bin/env bash
# Builds Mirokane and starts it: the native Linux program by default, the Windows program under
# Wine with --windows. Without a DISPLAY it starts its own X server (with a tray and a session
# bus), waits for the window, saves a screenshot and keeps running until interrupted.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

run_windows() {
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
}

# True once some window owns the tray selection of screen 0 (the tray is really there).
tray_ready() {
    python3 - <<'PY'
import ctypes, sys
x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XInternAtom.restype = ctypes.c_ulong
x.XGetSelectionOwner.restype = ctypes.c_ulong
d = x.XOpenDisplay(None)
if not d:
    sys.exit(1)
atom = x.XInternAtom(ctypes.c_void_p(d), b"_NET_SYSTEM_TRAY_S0", 0)
sys.exit(0 if x.XGetSelectionOwner(ctypes.c_void_p(d), ctypes.c_ulong(atom)) else 1)
PY
}

run_linux() {
    bash scripts/setup.sh || exit 1
    cmake --preset linux >/dev/null &&
        cmake --build --preset linux -j "${MK_JOBS:-$(nproc)}" --target mirokane || exit 1

    # A desktop of the user's own, X11 or Wayland.
    if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
        exec build/linux/mirokane "$@"
    fi

    pids=()
    cleanup() {
        for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
            kill "${pids[i]}" 2>/dev/null
        done
        for pid in "${pids[@]}"; do
            while kill -0 "$pid" 2>/dev/null; do sleep 0.1; done
        done
    }
    trap cleanup EXIT
    trap 'exit 130' INT TERM

    # A free display of our own.
    n=120
    while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
    export DISPLAY=":$n"
    Xvfb "$DISPLAY" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
    pids+=($!)
    for _ in $(seq 1 100); do
        xdpyinfo >/dev/null 2>&1 && break
        sleep 0.1
    done
    xdpyinfo >/dev/null 2>&1 || { echo "run: the X server did not start" >&2; exit 1; }

    if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
        XDG_RUNTIME_DIR=$(mktemp -d) && chmod 700 "$XDG_RUNTIME_DIR"
        export XDG_RUNTIME_DIR
    fi
    # A session bus of our own: the tray then takes the icon over XEmbed.
    { read -r address; read -r bus_pid; } < <(dbus-daemon --session --fork --print-address=1 \
                                                          --print-pid=1)
    pids+=("$bus_pid")
    export DBUS_SESSION_BUS_ADDRESS=$address

    trayer --edge top --align right --widthtype request --height 24 --SetDockType true \
           --transparent false >/dev/null 2>&1 &
    pids+=($!)
    for _ in $(seq 1 100); do
        tray_ready && break
        sleep 0.1
    done

    build/linux/mirokane "$@" &
    app=$!
    pids+=("$app")
    for _ in $(seq 1 100); do
        xdotool search --onlyvisible --name '^Mirokane\?$' >/dev/null 2>&1 && break
        sleep 0.1
    done
    sleep 1.5  # the first ticks fill in the times
    shot="$root/build/mirokane-screenshot.png"
    import -window root "$shot" && echo "Screenshot: $shot"
    echo "Mirokane is running on display $DISPLAY; press Ctrl+C to stop."
    wait "$app"
}

if [ "${1:-}" = "--windows" ]; then
    shift
    run_windows "$@"
else
    run_linux "$@"
fi
