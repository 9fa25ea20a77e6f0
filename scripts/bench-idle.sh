#!/usr/bin/env bash
# Measures what each program costs while it idles, one after the other on one X server with a
# system tray, in three states: the window shown, the window hidden to the tray, and hidden with
# the tray icon's tip open. One table per state, with ratios to the floor of the same toolkit:
# Mirokane.exe under Wine against a bare Win32 window of ours (tests/bench/BareWindow), the Linux
# program against a bare Qt 6 window of ours (tests/bench/BareQtWindow); Workrave and Safe Eyes as
# Debian packages them, as peers (window shown only). Then the core's instructions per tick.
# A benchmark, not a test: it prints figures and asserts nothing.
#
# Usage: scripts/bench-idle.sh [settle_s] [measure_s]
#        full: scripts/bench-idle.sh 20 120     quick (a few minutes): scripts/bench-idle.sh 3 8
#
# Per program and state, over measure_s seconds after settle_s: CPU % of one core for its own
# process (and for wineserver under Wine) from the utime+stime of /proc/PID/stat; context
# switches per second (voluntary + non-voluntary, summed over its threads); timer expiries per
# second: the kernel's hrtimers (poll and epoll timeouts, timerfds, nanosleep) armed by one of its
# threads that fired, counted system-wide with perf on the timer:hrtimer_start and
# hrtimer_expire_entry tracepoints and attributed to the thread that armed the timer (a timer
# that was cancelled because the thread woke for another reason does not count); at the end of
# the state RSS, PSS and private memory (Private_Clean + Private_Dirty) from
# /proc/PID/smaps_rollup. Start-up: from just before the launch to the server's MapNotify for
# its window (scripts/bench-x11.py listens on the root window; no polling), the median of
# BENCH_LAUNCHES launches (5 unless set): one launch alone varies by a fifth.
# States: hidden is reached by a click on the program's "非表示" button (the bare windows hide
# on any click in them), checked by the window's UnmapNotify; the tip is opened by moving the
# pointer onto the tray icon and checked by the tip's MapNotify, and while it is measured the
# tip is looked at once a second and opened again when it has closed (the count is reported).
# Every program is ended by its process id.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
settle=${1:-20}
measure=${2:-120}
launches=${BENCH_LAUNCHES:-5}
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
x11() { python3 "$root/scripts/bench-x11.py" "$@"; }
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0; }
switches() {
    cat /proc/"$1"/task/*/status 2>/dev/null |
        awk '/^(non)?voluntary_ctxt_switches/ {s += $2} END {print s + 0}'
}
# RSS PSS private, in kB.
memory_kb() {
    awk '/^Rss:/ {r = $2} /^Pss:/ {p = $2} /^Private_(Dirty|Clean):/ {v += $2}
         END {print r + 0, p + 0, v + 0}' "/proc/$1/smaps_rollup" 2>/dev/null || echo 0 0 0
}
threads() { ls "/proc/$1/task" 2>/dev/null | tr '\n' ' '; }

perf_ok=0
if perf record -q -a -e timer:hrtimer_start -e timer:hrtimer_expire_entry -o "$work/probe.data" \
    -- true >/dev/null 2>&1; then
    perf_ok=1
else
    note "perf cannot record the timer tracepoints here (perf_event_paranoid $(cat /proc/sys/kernel/perf_event_paranoid), not root?): no timer expiries"
fi

# Timer expiries of the given threads in a perf record of hrtimer_start and hrtimer_expire_entry:
# each expiry is counted for the thread that last armed that timer.
timer_expiries() {
    local data=$1
    shift
    perf script -i "$data" -F tid,event,trace 2>/dev/null | awk -v ours=" $* " '
        { match($0, /hrtimer=0x[0-9a-f]+/); t = substr($0, RSTART + 8, RLENGTH - 8) }
        /hrtimer_start:/ { owner[t] = $1 }
        /hrtimer_expire_entry:/ { if (t in owner && index(ours, " " owner[t] " ")) ++n }
        END { print n + 0 }'
}

# The window's "非表示" button, from the window's bottom-right corner (its client area is laid
# out from there; a frame drawn around it adds a few pixels, well inside the button).
hide_from_right=136
hide_from_bottom=26

# sample_state LABEL STATE PID SERVER EXTRA: measures one state of a running program and appends
# a row: label|state|cpu|ctx|timers|rss|pss|private|startup|server cpu|server ctx|extra
sample_state() {
    local label=$1 state=$2 pid=$3 server=$4 extra=$5 startup=$6
    local perf_pid="" c0 s0 w0 v0 c1 s1 w1 v1 timers="-" server_timers=""
    if [ "$perf_ok" = 1 ]; then
        perf record -q -a -e timer:hrtimer_start -e timer:hrtimer_expire_entry \
            -o "$work/$label-$state.data" -- sleep "$measure" >/dev/null 2>&1 &
        perf_pid=$!
        sleep 0.3  # perf is recording before the counters are read
    fi
    c0=$(cpu_ticks "$pid"); s0=$(switches "$pid")
    w0=$([ -n "$server" ] && cpu_ticks "$server" || echo 0)
    v0=$([ -n "$server" ] && switches "$server" || echo 0)
    local tids
    tids=$(threads "$pid")
    sleep "$measure"
    c1=$(cpu_ticks "$pid"); s1=$(switches "$pid")
    w1=$([ -n "$server" ] && cpu_ticks "$server" || echo 0)
    v1=$([ -n "$server" ] && switches "$server" || echo 0)
    tids="$tids $(threads "$pid")"
    local mem
    mem=$(memory_kb "$pid")
    if [ -n "$perf_pid" ]; then
        wait "$perf_pid"
        timers=$(timer_expiries "$work/$label-$state.data" $tids)
        [ -n "$server" ] && server_timers=$(timer_expiries "$work/$label-$state.data" $(threads "$server"))
        rm -f "$work/$label-$state.data"
    fi
    rows+=("$(awk -v l="$label" -v st="$state" -v c=$((c1 - c0)) -v s=$((s1 - s0)) \
        -v w=$((w1 - w0)) -v v=$((v1 - v0)) -v t="$timers" -v wt="$server_timers" -v hz="$hz" \
        -v m="$measure" -v mem="$mem" -v u="$startup" -v srv="$server" -v x="$extra" 'BEGIN {
            split(mem, k, " ")
            printf "%s|%s|%.3f|%.2f|%s|%.1f|%.1f|%.1f|%s|%s|%s|%s\n", l, st, 100 * c / hz / m,
                s / m, (t == "-" ? "-" : sprintf("%.2f", t / m)), k[1] / 1024, k[2] / 1024,
                k[3] / 1024, u,
                (srv == "" ? "-" : sprintf("%.3f", 100 * w / hz / m)),
                (srv == "" ? "-" : sprintf("%.2f", v / m) (wt == "" ? "" : sprintf(" + %.2f timers", wt / m))),
                x
        }')")
}

# Keeps the tip open while a state is measured: looks once a second, opens it again when it has
# closed, and at the end writes how often that was needed.
keep_tip() {
    local tip=$1 ix=$2 iy=$3 out=$4 reopened=0 again
    echo 0 >"$out"
    while :; do
        sleep 1
        if ! x11 viewable "$tip" 2>/dev/null; then
            again=$(x11 tip "$ix" "$iy" | awk '{print $1}')
            [ "$again" != "-" ] && tip=$again
            reopened=$((reopened + 1))
            echo "$reopened" >"$out"
        fi
    done
}

# The process whose command line names the program: Wine and Python start it through a loader.
# Under Wine it must also belong to our prefix (own_env), not to another user's.
own_env=""
find_process() {
    local launcher=$1 pattern=$2 pid
    for _ in $(seq 1 100); do
        for pid in $launcher $(pgrep -f -- "$pattern" 2>/dev/null); do
            if { tr '\0' ' ' <"/proc/$pid/cmdline"; } 2>/dev/null | grep -q -- "$pattern" &&
                { [ -z "$own_env" ] || tr '\0' '\n' <"/proc/$pid/environ" | grep -qx -- "$own_env"; }; then
                echo "$pid"
                return 0
            fi
        done
        sleep 0.05
    done
    return 1
}

# end_process PID [LAUNCHER]: ends a program by its process id and waits up to 5 s for it.
end_process() {
    kill "$1" 2>/dev/null
    [ -n "${2:-}" ] && [ "$2" != "$1" ] && kill "$2" 2>/dev/null
    for _ in $(seq 1 50); do
        kill -0 "$1" 2>/dev/null || break
        sleep 0.1
    done
}

# median: the middle of the numbers on its input ("-" are left out), or "-".
median() {
    grep -v -- '^-$' | sort -n | awk '{a[NR] = $1} END {print (NR ? a[int((NR + 1) / 2)] : "-")}'
}

# measure LABEL WINDOW-REGEX PATTERN [WINESERVER-PID] STATES -- COMMAND...
# Times the launch to its window's map, the median of $launches launches, the last of which it
# keeps running and measures in each of the STATES (a list of shown, hidden, tip) in that order;
# then ends it by its process id.
measure() {
    local label=$1 window=$2 pattern=$3 server=$4 states=$5
    shift 6
    local launcher up wid pid ups=()
    # The pointer rests where no window is: over a control, a tool-tip would watch it.
    xdotool mousemove 5 760
    for _ in $(seq 2 "$launches"); do
        read -r launcher up wid < <(x11 launch "$window" -- "$@")
        started+=("$launcher")
        ups+=("$up")
        pid=$(find_process "$launcher" "$pattern") || pid=$launcher
        end_process "$pid" "$launcher"
        sleep 1
    done
    read -r launcher up wid < <(BENCH_OUT="$work/$label.out" x11 launch "$window" -- "$@")
    ups+=("$up")
    up=$(printf '%s\n' "${ups[@]}" | median)
    started+=("$launcher")
    pid=$(find_process "$launcher" "$pattern") || {
        note "$label: no process matching $pattern"
        kill "$launcher" 2>/dev/null
        return
    }
    [ "$pid" != "$launcher" ] && started+=("$pid")
    [ "$up" = "-" ] && note "$label: no window named $window was mapped within 30 s"
    echo "== $label (pid $pid, up in ${ups[*]} s, median ${up} s): settling ${settle}s, measuring ${measure}s per state" >&2
    local state extra
    for state in $states; do
        extra=""
        case $state in
            hidden)
                local geometry w h hidden
                geometry=$(xdotool getwindowgeometry --shell "$wid" 2>/dev/null)
                w=$(sed -n 's/^WIDTH=//p' <<<"$geometry"); h=$(sed -n 's/^HEIGHT=//p' <<<"$geometry")
                hidden=$(x11 unmap "$wid" -- xdotool mousemove --window "$wid" \
                    $((w - hide_from_right)) $((h - hide_from_bottom)) click 1)
                if [ "$hidden" = "-" ]; then
                    note "$label: the window did not hide on the click; hidden and tip not measured"
                    break
                fi
                xdotool mousemove 5 760
                ;;
            tip)
                local icon tip_window opened
                icon=$(x11 icon)
                read -r tip_window opened < <(x11 tip $icon 2>/dev/null || echo - -)
                if [ -z "$icon" ] || [ "$tip_window" = "-" ]; then
                    note "$label: no tip appeared over the tray icon (${icon:-no icon found})"
                    continue
                fi
                keep_tip "$tip_window" $icon "$work/$label.reopened" &
                local keeper=$!
                ;;
        esac
        sleep "$settle"
        sample_state "$label" "$state" "$pid" "$server" "" "$([ "$state" = shown ] && echo "$up" || echo -)"
        if [ "$state" = tip ] && [ -n "${keeper:-}" ]; then
            kill "$keeper" 2>/dev/null
            wait "$keeper" 2>/dev/null
            extra="tip reopened $(cat "$work/$label.reopened")x"
            rows[-1]="${rows[-1]}$extra"
            keeper=""
        fi
    done
    end_process "$pid" "$launcher"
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
    measure BareWindow '^BareWindow$' 'BareWindow.exe' "$server" "shown hidden tip" -- \
        "$MK_WINE" build/win64/BareWindow.exe
    measure Mirokane.exe '^Mirokane\?$' 'Mirokane.exe' "$server" "shown hidden tip" -- \
        "$MK_WINE" build/win64/Mirokane.exe
    wineserver -k 2>/dev/null  # this prefix's server only, with the services it started
    own_env=""
else
    note "the Windows rows need build/win64/Mirokane.exe and BareWindow.exe (mingw-w64)"
fi

# --- Linux: the Qt program and the bare Qt window -------------------------------------------
if [ -x build/linux/BareQtWindow ]; then
    measure BareQtWindow '^BareQtWindow$' 'BareQtWindow' "" "shown hidden tip" -- \
        build/linux/BareQtWindow
else
    note "BareQtWindow: Qt 6 Widgets not found by the linux preset"
fi
if [ -x build/linux/mirokane ]; then
    measure mirokane 'Mirokane' 'build/linux/mirokane' "" "shown hidden tip" -- \
        build/linux/mirokane
else
    note "mirokane (Linux): build/linux/mirokane does not exist in this tree yet"
fi

# --- Peers ------------------------------------------------------------------------------------
if have_peer workrave; then
    measure Workrave 'orkrave' 'workrave' "" shown -- workrave
else
    note "Workrave: could not be installed (see apt-get)"
fi
if have_peer safeeyes; then
    measure SafeEyes 'Safe Eyes' 'safeeyes' "" shown -- safeeyes
else
    note "Safe Eyes: could not be installed (see apt-get)"
fi

# --- The tables -------------------------------------------------------------------------------
floors="Mirokane.exe=BareWindow mirokane=BareQtWindow"
for state in shown hidden tip; do
    echo
    case $state in
        shown) echo "Window shown: settle ${settle} s, measure ${measure} s, $(nproc) cores, $(date -u +%F)" ;;
        hidden) echo "Window hidden to the tray, tip closed:" ;;
        tip) echo "Window hidden, the tray icon's tip open:" ;;
    esac
    printf '%s\n' "${rows[@]}" | awk -F'|' -v state="$state" -v floors="$floors" '
        BEGIN { n = split(floors, pairs, " ")
                for (i = 1; i <= n; ++i) { split(pairs[i], kv, "="); floor_of[kv[1]] = kv[2] } }
        $2 == state { ++rows; label[rows] = $1; for (k = 3; k <= 12; ++k) v[rows, k] = $k; at[$1] = rows }
        function cell(i, k,   f, a, b) {
            f = at[floor_of[label[i]]]
            if (!f) return v[i, k]
            a = v[i, k]; b = v[f, k]
            return a ((b + 0 > 0 && a != "-" && b != "-") ? sprintf(" (%.2fx)", a / b) : " (-)")
        }
        END {
            if (!rows) { print "(no program reached this state)"; exit }
            print "| program | CPU % own | ctx sw/s | timer exp/s | RSS MB | PSS MB | private MB | start-up s | wineserver CPU % | wineserver wakeups/s | |"
            print "|---|---|---|---|---|---|---|---|---|---|---|"
            for (i = 1; i <= rows; ++i) {
                printf "| %s |", label[i] (floor_of[label[i]] ? " vs " floor_of[label[i]] : "")
                for (k = 3; k <= 12; ++k) printf " %s |", (k >= 10 ? v[i, k] : cell(i, k))
                printf "\n"
            }
        }'
done
awk -v hz="$hz" -v m="$measure" -v n="$launches" 'BEGIN {
    printf "Resolution: CPU one clock tick over the measured time = %.3f %%; context switches and\n", 100 / hz / m
    printf "timer expiries one event over it = %.3f /s; memory 1 kB (one reading at the end of each\n", 1 / m
    printf "state); start-up about 1 ms (the map event read by a Python loop), the median of %d launches.\n", n
}'
[ "$perf_ok" = 1 ] || echo "Timer expiries: not counted (see the note)."
for n in "${notes[@]}"; do
    echo "note: $n"
done

echo
echo "Core, panel shown (callgrind, scripts/bench-tick.sh):"
bash scripts/bench-tick.sh 20000 2>/dev/null | grep -E '^instructions per tick'
