#!/usr/bin/env bash
# Measures what each program costs while it idles with its window shown, one after the other on
# one X server with a system tray, and prints one table with ratios to the floor of the same
# toolkit: Mirokane.exe under Wine against a bare Win32 window of ours (tests/bench/BareWindow),
# the Linux program against a bare Qt 6 window of ours (tests/bench/BareQtWindow), and Workrave
# and Safe Eyes as Debian packages them, as peers. Then the core's instructions per tick.
# A benchmark, not a test: it prints figures and asserts nothing.
#
# Usage: scripts/bench-idle.sh [settle_s] [measure_s]
#        full: scripts/bench-idle.sh 20 120     quick (about a minute): scripts/bench-idle.sh 3 8
#
# Per program: CPU % of one core for its own process (and for wineserver under Wine) from the
# utime+stime of /proc/PID/stat, context switches per second (voluntary + non-voluntary, summed
# over the threads), the resident size and the private memory (Private_Dirty + Private_Clean of
# /proc/PID/smaps_rollup) at the end, and the start-up: from the launch until its window is
# mapped. Every program is ended by its process id.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
settle=${1:-20}
measure=${2:-120}
hz=$(getconf CLK_TCK)
work=$(mktemp -d)
rows=()
notes=()
started=()

cleanup() {
    local pid
    for pid in "${started[@]}"; do
        kill "$pid" 2>/dev/null
    done
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

note() { notes+=("$*"); }

# --- Builds ---------------------------------------------------------------------------------
echo "== building" >&2
{ cmake --preset win64 && cmake --build --preset win64 -j2 --target Mirokane BareWindow; } \
    >"$work/build-win64.log" 2>&1 || { tail -n 20 "$work/build-win64.log"; note "win64 build failed"; }
{ cmake --preset linux && cmake --build --preset linux -j2; } >"$work/build-linux.log" 2>&1 ||
    { tail -n 20 "$work/build-linux.log"; note "linux build failed"; }

# --- Peers, as Debian packages them ---------------------------------------------------------
have_peer() { command -v "$1" >/dev/null 2>&1; }
if ! have_peer workrave || ! have_peer safeeyes; then
    echo "== installing the peers (workrave, safeeyes)" >&2
    DEBIAN_FRONTEND=noninteractive apt-get install -y -o DPkg::Lock::Timeout=300 \
        --no-install-recommends workrave safeeyes >"$work/apt.log" 2>&1 ||
        DEBIAN_FRONTEND=noninteractive apt-get install -y -o DPkg::Lock::Timeout=300 \
            workrave >>"$work/apt.log" 2>&1
fi

# --- One X server with a tray ---------------------------------------------------------------
display=""
for n in $(seq 150 199); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    started+=($!)
    for _ in $(seq 1 50); do
        [ -e "/tmp/.X11-unix/X$n" ] && break
        sleep 0.1
    done
    [ -e "/tmp/.X11-unix/X$n" ] && display=":$n" && break
done
[ -n "$display" ] || { echo "no free X display" >&2; exit 1; }
export DISPLAY=$display

trayer --edge top --align right --widthtype request --height 24 >/dev/null 2>&1 &
started+=($!)
tray_owner() {
    python3 - <<'EOF'
import ctypes, sys
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XInternAtom.restype = ctypes.c_ulong
x.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x.XGetSelectionOwner.restype = ctypes.c_ulong
d = x.XOpenDisplay(None)
sys.exit(0 if d and x.XGetSelectionOwner(d, x.XInternAtom(d, b"_NET_SYSTEM_TRAY_S0", 0)) else 1)
EOF
}
for _ in $(seq 1 100); do
    tray_owner && break
    sleep 0.1
done
tray_owner || note "no tray owner appeared: the tray icons have nowhere to go"

eval "$(dbus-launch --sh-syntax 2>/dev/null)"
[ -n "${DBUS_SESSION_BUS_PID:-}" ] && started+=("$DBUS_SESSION_BUS_PID")
export XDG_RUNTIME_DIR="$work/xdg"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

# --- Measuring ------------------------------------------------------------------------------
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0; }
switches() {
    cat /proc/"$1"/task/*/status 2>/dev/null |
        awk '/^(non)?voluntary_ctxt_switches/ {s += $2} END {print s + 0}'
}
rss_kb() { awk '/^VmRSS/ {print $2}' "/proc/$1/status" 2>/dev/null || echo 0; }
private_kb() {
    awk '/^Private_(Dirty|Clean)/ {s += $2} END {print s + 0}' "/proc/$1/smaps_rollup" 2>/dev/null
}

# The process whose command line names the program: Wine and Python start it through a loader.
# Under Wine it must also belong to our prefix (own_env), not to another user's.
own_env=""
find_process() {
    local launcher=$1 pattern=$2 pid
    for _ in $(seq 1 100); do
        for pid in $launcher $(pgrep -f -- "$pattern" 2>/dev/null); do
            if tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -q -- "$pattern" &&
                { [ -z "$own_env" ] || tr '\0' '\n' <"/proc/$pid/environ" | grep -qx -- "$own_env"; }; then
                echo "$pid"
                return 0
            fi
        done
        sleep 0.05
    done
    return 1
}

# Waits for a mapped window whose name matches; prints the seconds since start (a date +%s.%N).
wait_window() {
    local name=$1 start=$2
    local i
    for i in $(seq 1 1500); do  # every 20 ms (xdotool's --sync polls only twice a second)
        if xdotool search --onlyvisible --name "$name" >/dev/null 2>&1; then
            echo "$(date +%s.%N) $start" | awk '{printf "%.2f", $1 - $2}'
            return
        fi
        sleep 0.02
    done
    echo "-"
}

# measure LABEL FLOOR-LABEL WINDOW-NAME PATTERN [WINESERVER-PID] -- COMMAND...
# Starts the command, waits for its window, settles, measures, ends it by its process id and
# appends a row: label floor cpu ctx rss private startup wineserver-cpu.
measure() {
    local label=$1 floor=$2 window=$3 pattern=$4 server=$5
    shift 6
    local start pid launcher up
    start=$(date +%s.%N)
    "$@" >"$work/$label.out" 2>&1 &
    launcher=$!
    started+=("$launcher")
    up=$(wait_window "$window" "$start")
    pid=$(find_process "$launcher" "$pattern") || {
        note "$label: no process matching $pattern"
        kill "$launcher" 2>/dev/null
        return
    }
    [ "$pid" != "$launcher" ] && started+=("$pid")
    echo "== $label (pid $pid): settling ${settle}s, measuring ${measure}s" >&2
    sleep "$settle"
    local c0 s0 w0 c1 s1 w1
    c0=$(cpu_ticks "$pid"); s0=$(switches "$pid")
    w0=$([ -n "$server" ] && cpu_ticks "$server" || echo 0)
    sleep "$measure"
    c1=$(cpu_ticks "$pid"); s1=$(switches "$pid")
    w1=$([ -n "$server" ] && cpu_ticks "$server" || echo 0)
    local rss priv
    rss=$(rss_kb "$pid"); priv=$(private_kb "$pid")
    rows+=("$(awk -v l="$label" -v f="$floor" -v c=$((c1 - c0)) -v s=$((s1 - s0)) \
        -v w=$((w1 - w0)) -v hz="$hz" -v m="$measure" -v r="$rss" -v p="$priv" -v u="$up" \
        -v srv="$server" 'BEGIN {
            printf "%s|%s|%.3f|%.1f|%.1f|%.1f|%s|%s\n", l, f, 100 * c / hz / m, s / m,
                r / 1024, p / 1024, u, (srv == "" ? "-" : sprintf("%.3f", 100 * w / hz / m))
        }')")
    kill "$pid" 2>/dev/null
    [ "$pid" != "$launcher" ] && kill "$launcher" 2>/dev/null
    for _ in $(seq 1 50); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
}

# --- Windows: Mirokane.exe and the bare window under Wine -----------------------------------
if [ -f build/win64/Mirokane.exe ] && [ -f build/win64/BareWindow.exe ]; then
    export MK_WINE_ROOT="$root/build/bench-wine" MK_OWN_DISPLAY=0
    # shellcheck source=/dev/null
    source scripts/wine-env.sh
    own_env="WINEPREFIX=$WINEPREFIX"
    wineserver -p 600  # one server for the whole run, so that no start-up pays for its own
    "$MK_WINE" cmd /c exit >/dev/null 2>&1  # the prefix's services are up before the first row
    # Our prefix's server works in a folder named after the prefix's device and inode.
    server_dir=$(stat -c '%d %i' "$WINEPREFIX" | awk '{printf "server-%x-%x", $1, $2}')
    server=""
    for p in $(pgrep wineserver); do
        [ "$(basename "$(readlink "/proc/$p/cwd")")" = "$server_dir" ] && server=$p
    done
    [ -n "$server" ] || note "the prefix's wineserver was not found: its CPU is not shown"
    measure BareWindow - '^BareWindow$' 'BareWindow.exe' "$server" -- \
        "$MK_WINE" build/win64/BareWindow.exe
    measure Mirokane.exe BareWindow '^Mirokane\?$' 'Mirokane.exe' "$server" -- \
        "$MK_WINE" build/win64/Mirokane.exe
    wineserver -k 2>/dev/null  # this prefix's server only, with the services it started
    own_env=""
else
    note "the Windows rows need build/win64/Mirokane.exe and BareWindow.exe (mingw-w64)"
fi

# --- Linux: the Qt program and the bare Qt window -------------------------------------------
if [ -x build/linux/BareQtWindow ]; then
    measure BareQtWindow - '^BareQtWindow$' 'BareQtWindow' "" -- build/linux/BareQtWindow
else
    note "BareQtWindow: Qt 6 Widgets not found by the linux preset"
fi
if [ -x build/linux/mirokane ]; then
    measure mirokane BareQtWindow 'Mirokane' 'build/linux/mirokane' "" -- build/linux/mirokane
else
    note "mirokane (Linux): build/linux/mirokane does not exist in this tree yet"
fi

# --- Peers ------------------------------------------------------------------------------------
if have_peer workrave; then
    measure Workrave - 'orkrave' 'workrave' "" -- workrave
else
    note "Workrave: could not be installed (see apt-get)"
fi
if have_peer safeeyes; then
    measure SafeEyes - 'Safe Eyes' 'safeeyes' "" -- safeeyes
else
    note "Safe Eyes: could not be installed (see apt-get)"
fi

# --- The table --------------------------------------------------------------------------------
echo
echo "Idle cost, window shown: settle ${settle} s, measure ${measure} s, $(nproc) cores, $(date -u +%F)"
printf '%s\n' "${rows[@]}" | awk -F'|' '
    { label[NR] = $1; floor[NR] = $2; cpu[NR] = $3; ctx[NR] = $4; rss[NR] = $5; priv[NR] = $6
      up[NR] = $7; srv[NR] = $8; at[$1] = NR }
    function ratio(a, b) { return (b + 0 > 0 && a != "-" && b != "-") ? sprintf("%.2fx", a / b) : "-" }
    END {
        printf "| %-13s | %-12s | %-15s | %-13s | %-13s | %-10s | %-13s | %-14s |\n", "program",
            "floor", "CPU % own", "ctx sw/s", "RSS MB", "private MB", "start-up s", "wineserver CPU %"
        print "|---|---|---|---|---|---|---|---|"
        for (i = 1; i <= NR; ++i) {
            f = at[floor[i]]
            printf "| %-13s | %-12s | %-15s | %-13s | %-13s | %-10s | %-13s | %-14s |\n",
                label[i], floor[i],
                cpu[i] (f ? " (" ratio(cpu[i], cpu[f]) ")" : ""),
                ctx[i] (f ? " (" ratio(ctx[i], ctx[f]) ")" : ""),
                rss[i] (f ? " (" ratio(rss[i], rss[f]) ")" : ""),
                priv[i] (f ? " (" ratio(priv[i], priv[f]) ")" : ""),
                up[i] (f ? " (" ratio(up[i], up[f]) ")" : ""), srv[i]
        }
    }'
for n in "${notes[@]}"; do
    echo "note: $n"
done

echo
echo "Core, panel shown (callgrind, scripts/bench-tick.sh):"
bash scripts/bench-tick.sh 20000 2>/dev/null | grep -E '^instructions per tick'
