#!/usr/bin/env bash
# Shows the version dialog against a loopback web server under Wine and Xvfb, prints the
# dialog's controls and takes a screenshot of the screen.
#   shot.sh <windows build dir> <out.png> [present|missing|nosite] [showings]
#   present: the site and the archive Kadrilo122.zip exist; missing: only the site;
#   nosite: nothing listens at the site address.
# Everything is bounded: the server and the program are stopped within a minute.
set -u
build=$1
out=$2
mode=${3:-missing}
showings=${4:-1}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../../scripts/wine-env.sh" || exit 1

www=$(mktemp -d)
trap 'rm -rf "$www"; [ -n "${server:-}" ] && kill "$server" 2>/dev/null' EXIT
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
[ "$mode" = present ] && : >"$www/Kadrilo122.zip"
if [ "$mode" != nosite ]; then
    timeout 120 python3 -m http.server --bind 127.0.0.1 --directory "$www" "$port" \
        >"$www/server.log" 2>&1 &
    server=$!
    for _ in $(seq 1 50); do
        python3 -c "import socket; socket.create_connection(('127.0.0.1', $port), 1)" 2>/dev/null && break
        sleep 0.1
    done
fi

# A virtual desktop gives the dialog its title bar without a window manager.
timeout 90 "$MK_WINE" explorer /desktop=shot,640x400 "$build/platform/win32/about/version_dialog_demo.exe" \
    "http://127.0.0.1:$port/" 6 "$showings" > "$www/report.txt" 2>/dev/null &
demo=$!
for _ in $(seq 1 100); do
    xdotool search --name 'バージョン情報' >/dev/null 2>&1 && break
    sleep 0.3
done
sleep 2
# MK_SHOT_HOVER="x y": the mouse rests there for the picture (over the address, say).
if [ -n "${MK_SHOT_HOVER:-}" ]; then
    # shellcheck disable=SC2086
    xdotool mousemove $MK_SHOT_HOVER
    sleep 1
fi
import -window root "$out"
wait "$demo"
cat "$www/report.txt"
[ -f "$www/server.log" ] && cat "$www/server.log"
