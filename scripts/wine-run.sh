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
# Wine's harmless "Read access denied for device" line is dropped from stderr.
"$MK_WINE" "$exe" "$@" 2> >(grep -v 'Read access denied for device' >&2)
