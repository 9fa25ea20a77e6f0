#!/usr/bin/env bash
# Runs a Windows program under the project's Wine environment; used by ctest for the
# cross-compiled test programs. The exit code passes through.
set -u
source "$(dirname "$0")/wine-env.sh" || exit 1
exe=$1
shift
if [ "$MK_WINE32_OK" = 0 ] && file -b "$exe" | grep -q 'PE32 executable'; then
    echo "SKIPPED: this machine cannot run 32-bit programs (no IA-32 support in its kernel)"
    exit 77
fi
# MK_WINE_EXTRA_UPTIME_S: the Windows side sees a machine up that much longer, so tests of
# what comes after hours of uptime do not depend on how long the host has been up. Wine takes
# its uptime from wineserver, so a fresh one is started inside a time namespace (needs root, as
# in CI; elsewhere the program runs as usual).
prefix=()
if [ -n "${MK_WINE_EXTRA_UPTIME_S:-}" ] &&
    unshare --time --boottime "$MK_WINE_EXTRA_UPTIME_S" --monotonic "$MK_WINE_EXTRA_UPTIME_S" true 2>/dev/null; then
    wineserver -k 2>/dev/null
    wineserver -w 2>/dev/null
    prefix=(unshare --time --boottime "$MK_WINE_EXTRA_UPTIME_S" --monotonic "$MK_WINE_EXTRA_UPTIME_S")
fi
# Wine's harmless "Read access denied for device" line is dropped from stderr.
"${prefix[@]}" "$MK_WINE" "$exe" "$@" 2> >(grep -v 'Read access denied for device' >&2)
rc=$?
if [ ${#prefix[@]} -gt 0 ]; then
    # Later programs get a wineserver with the host's own uptime again.
    wineserver -k 2>/dev/null
    wineserver -w 2>/dev/null
fi
exit $rc
