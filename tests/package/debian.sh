#!/usr/bin/env bash
# The Linux release as a user gets it: the package installed with apt, the program run from
# /usr/bin, the menu entry validated, then the package purged without a trace. Also prints
# lintian's verdict. Needs root (CI runs as root).
# Usage: debian.sh <mirokane_….deb>
set -u
deb=$(realpath "$1")

fail() {
    echo "FAILED: $*"
    exit 1
}

[ -f "$deb" ] || fail "no package at $1"
SUDO=
[ "$(id -u)" = 0 ] || SUDO=sudo

echo "lintian: $(lintian --allow-root "$deb" 2>&1 | grep -E '^[EW]:' | tr '\n' ' ')"
lintian --allow-root "$deb" 2>&1 | grep -q '^E:' && fail "lintian reports errors"
# The update check loads libcurl itself, so dpkg-shlibdeps does not see it.
dpkg-deb -f "$deb" Depends | grep -q 'libcurl4' || fail "the package does not depend on libcurl4"

export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get -o DPkg::Lock::Timeout=300 install -y -q "$deb" >/tmp/mirokane-deb-install.log 2>&1 ||
    { tail -n 20 /tmp/mirokane-deb-install.log; fail "apt-get install"; }
files=$(dpkg -L mirokane)
cleanup() { $SUDO apt-get -o DPkg::Lock::Timeout=300 purge -y -q mirokane >/dev/null 2>&1; }

# The program runs from /usr/bin without a display and finds its own files.
out=$(env -u DISPLAY HOME="$(mktemp -d)" /usr/bin/mirokane --print-times) ||
    { cleanup; fail "mirokane --print-times failed"; }
for key in boot work_start logon last_resume install install_source sleep_total_s; do
    grep -q "^$key=" <<<"$out" || { cleanup; fail "--print-times lacks $key"; }
done
grep -q '^boot=[0-9]' <<<"$out" || { cleanup; fail "--print-times gives no boot time"; }
echo "print-times: $(tr '\n' ' ' <<<"$out")"
[ -f /usr/lib/mirokane/f1/libAquesTalkDa.so ] || { cleanup; fail "no speech library"; }
[ -e /usr/lib/mirokane/ReadMe.txt ] || { cleanup; fail "no ReadMe.txt beside the program"; }
desktop-file-validate /usr/share/applications/mirokane.desktop ||
    { cleanup; fail "the menu entry does not validate"; }
grep -q '^Name\[ja\]=' /usr/share/applications/mirokane.desktop || { cleanup; fail "no Name[ja]"; }
for size in 16 24 32 48 64 128 256; do
    [ -f "/usr/share/icons/hicolor/${size}x${size}/apps/mirokane.png" ] ||
        { cleanup; fail "no ${size} px icon"; }
done
[ -f /usr/share/icons/hicolor/scalable/apps/mirokane.svg ] || { cleanup; fail "no SVG icon"; }

cleanup
dpkg -s mirokane >/dev/null 2>&1 && fail "still installed after purge"
left=""
while read -r f; do
    # Folders shared with other packages stay; everything of ours must be gone.
    [ -e "$f" ] || [ -L "$f" ] || continue
    [ -d "$f" ] && ! [ -L "$f" ] && ! [[ "$f" == */mirokane* ]] && continue
    left="$left $f"
done <<<"$files"
[ -z "$left" ] || fail "left after purge:$left"
echo "PASSED: installed, run from /usr/bin, validated and purged without a trace"
