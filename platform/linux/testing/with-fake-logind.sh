#!/bin/sh
# Runs a test program against a fake logind on a private bus: starts the bus and the fake,
# points the system and session bus addresses at it, runs the program and stops both again.
# Usage: with-fake-logind.sh <bus config> <fake_logind.py> <program> [arguments...]
set -u
config=$1 fake=$2
shift 2

bus_pid=
fake_pid=
cleanup() {
    [ -n "$fake_pid" ] && kill "$fake_pid" 2>/dev/null
    [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null
}
trap cleanup EXIT INT TERM

info=$(dbus-daemon --config-file="$config" --fork --print-address=1 --print-pid=1) || {
    echo "could not start a private bus" >&2
    exit 1
}
address=$(echo "$info" | sed -n 1p)
bus_pid=$(echo "$info" | sed -n 2p)
export DBUS_SYSTEM_BUS_ADDRESS="$address"
export DBUS_SESSION_BUS_ADDRESS="$address"

/usr/bin/python3 "$fake" &
fake_pid=$!

# Ready once the fake owns its name; give up after about ten seconds.
tries=0
until busctl --system status org.freedesktop.login1 >/dev/null 2>&1; do
    tries=$((tries + 1))
    if [ "$tries" -gt 100 ] || ! kill -0 "$fake_pid" 2>/dev/null; then
        echo "the fake logind did not come up" >&2
        exit 1
    fi
    sleep 0.1
done

"$@"
status=$?
exit "$status"
