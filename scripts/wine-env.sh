#!/usr/bin/env bash
# Sourced by the run, test and wrapper scripts: a headless, repeatable Wine environment.
# Uses MK_WINE_ROOT (default: build/wine) for the prefix, the scratch HOME and the X display.
# Idempotent: a prefix and an X server that are already up are reused.

MK_ROOT=${MK_ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
MK_WINE_ROOT=${MK_WINE_ROOT:-$MK_ROOT/build/wine}
mkdir -p "$MK_WINE_ROOT/home"

export WINEPREFIX="$MK_WINE_ROOT/prefix"
export HOME="$MK_WINE_ROOT/home"
export LANG=ja_JP.UTF-8
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export XDG_RUNTIME_DIR="$MK_WINE_ROOT/xdg"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

# This machine may lack 32-bit execution (a kernel without IA-32 support): then the 64-bit
# loader runs everything and 32-bit Windows programs cannot run at all.
if /usr/lib/wine/wine --version >/dev/null 2>&1; then
    MK_WINE=wine
    MK_WINE32_OK=1
else
    MK_WINE=/usr/lib/wine/wine64
    export WINELOADER=/usr/lib/wine/wine64
    MK_WINE32_OK=0
fi
export MK_WINE MK_WINE32_OK

mk_start_xvfb() {
    # Reuse the display recorded for this root while its server lives.
    if [ -f "$MK_WINE_ROOT/display" ]; then
        local d
        d=$(cat "$MK_WINE_ROOT/display")
        if [ -e "/tmp/.X11-unix/X${d#:}" ] && kill -0 "$(cat "$MK_WINE_ROOT/xvfb.pid" 2>/dev/null)" 2>/dev/null; then
            export DISPLAY=$d
            return 0
        fi
    fi
    local n
    for n in $(seq 90 140); do
        [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
        Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
        echo $! >"$MK_WINE_ROOT/xvfb.pid"
        local i
        for i in $(seq 1 50); do
            [ -e "/tmp/.X11-unix/X$n" ] && break
            sleep 0.1
        done
        if [ -e "/tmp/.X11-unix/X$n" ]; then
            echo ":$n" >"$MK_WINE_ROOT/display"
            export DISPLAY=":$n"
            return 0
        fi
    done
    echo "wine-env: no free X display" >&2
    return 1
}

mk_init_prefix() {
    if [ ! -f "$WINEPREFIX/.mk-ready" ]; then
        rm -rf "$WINEPREFIX"
        "$MK_WINE" wineboot -i >/dev/null 2>&1
        wineserver -w
        # A crash exits with code 5 and a backtrace instead of waiting on a dialog.
        "$MK_WINE" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
        wineserver -w
        touch "$WINEPREFIX/.mk-ready"
    fi
}

if [ -z "${DISPLAY:-}" ] || [ "${MK_OWN_DISPLAY:-1}" = 1 ]; then
    mk_start_xvfb
fi
mk_init_prefix
