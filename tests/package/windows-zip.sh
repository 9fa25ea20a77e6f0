#!/usr/bin/env bash
# The Windows release as a user gets it: the zip unpacked into a folder whose path holds a space
# and Japanese characters, the program started from there under Wine. Checks what the archive
# holds, that the program needs no DLL but the system's, that it carries its version, that its
# window comes up and that it ends with 0 when closed.
# Usage: windows-zip.sh <Kadrilo….zip> <version>   (the Wine environment of scripts/wine-env.sh)
set -u
zip=$(realpath "$1")
version=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/scripts/wine-env.sh" || exit 1

fail() {
    echo "FAILED: $*"
    exit 1
}

[ -f "$zip" ] || fail "no archive at $zip"
dest="$WINEPREFIX/drive_c/ユーザー テスト/展開 先"
rm -rf "$dest" && mkdir -p "$dest"
(cd "$dest" && cmake -E tar xf "$zip") || fail "the archive does not unpack"
app="$dest/Mirokane"
for f in Mirokane.exe f1/AquesTalkDa.dll ReadMe.txt LICENSE; do
    [ -f "$app/$f" ] || fail "the archive lacks Mirokane/$f"
done
echo "archive: $(cd "$dest" && find . -type f | sort | tr '\n' ' ')"

# Only the system's DLLs: no compiler runtime beside the program.
objdump=x86_64-w64-mingw32-objdump
file -b "$app/Mirokane.exe" | grep -q 'PE32 executable' && objdump=i686-w64-mingw32-objdump
imports=$($objdump -p "$app/Mirokane.exe" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u)
echo "imports: $(echo $imports)"
for dll in $imports; do
    case $dll in
        kernel32.dll | user32.dll | gdi32.dll | advapi32.dll | shell32.dll | ole32.dll | \
            oleaut32.dll | comctl32.dll | winhttp.dll | winmm.dll | powrprof.dll | shlwapi.dll | \
            msvcrt.dll | ws2_32.dll | windowscodecs.dll | uxtheme.dll | api-ms-win-*) ;;
        *) fail "Mirokane.exe needs $dll, which Windows does not have" ;;
    esac
done

# The version resource, as Explorer's Properties shows it (UTF-16 strings).
strings -el "$app/Mirokane.exe" | grep -qx "$version" || fail "no version $version in the resource"
strings -el "$app/Mirokane.exe" | grep -q "(C) 2026 Tessolbu" || fail "no copyright in the resource"

if [ "$MK_WINE32_OK" = 0 ] && [ "$objdump" = i686-w64-mingw32-objdump ]; then
    echo "SKIPPED start: this machine cannot run 32-bit programs"
    exit 0
fi
mk_start_xvfb || fail "no X server"
winpath=$($MK_WINE winepath -w "$app/Mirokane.exe" 2>/dev/null)
"$MK_WINE" "$winpath" 2>/dev/null &
pid=$!
for _ in $(seq 1 150); do
    xdotool search --name '^Mirokane\?$' >/dev/null 2>&1 && break
    sleep 0.2
done
xdotool search --name '^Mirokane\?$' >/dev/null 2>&1 || { kill $pid; fail "no window"; }
echo "started from: $winpath"
# 終了 from the tray icon's menu (Wine's tray window sits at the top left without a window
# manager); the menu is there once the start times are determined.
for _ in $(seq 1 10); do
    sleep 1
    xdotool mousemove 12 32 click 3 && sleep 0.5 && xdotool key e
    sleep 1
    kill -0 $pid 2>/dev/null || break
done
for _ in $(seq 1 100); do
    kill -0 $pid 2>/dev/null || break
    sleep 0.2
done
if kill -0 $pid 2>/dev/null; then
    kill $pid
    fail "the program did not end when closed"
fi
wait $pid
rc=$?
[ $rc = 0 ] || fail "the program ended with $rc"
echo "PASSED: the release runs from a folder with a space and Japanese characters"
