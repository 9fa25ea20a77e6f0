#!/usr/bin/env bash
# Installs with apt what building and testing Mirokane needs on Debian 12, and the Japanese
# locale. Quick when everything is already there.
set -euo pipefail

packages=(
    cmake ninja-build g++ clang libclang-rt-14-dev libgtest-dev libgmock-dev googletest
    g++-mingw-w64-x86-64 g++-mingw-w64-i686 wine64 wine xvfb x11-utils x11-apps xdotool
    fonts-ipafont-gothic imagemagick locales file valgrind
    libespeak-ng-dev espeak-ng sox python3
    pkg-config libsystemd-dev libcurl4-openssl-dev systemd-journal-remote desktop-file-utils
    dbus-daemon python3-dbus python3-gi
    qt6-base-dev qt6-base-dev-tools fonts-noto-cjk trayer dbus-x11 at-spi2-core python3-pyatspi
    lintian weston xwayland qt6-wayland
)

missing=()
for p in "${packages[@]}"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
# wine32 runs the 32-bit Windows programs where the kernel can run 32-bit code at all.
if ! dpkg --print-foreign-architectures | grep -qx i386; then
    dpkg --add-architecture i386
    missing+=(wine32:i386)
elif ! dpkg -s wine32:i386 >/dev/null 2>&1; then
    missing+=(wine32:i386)
fi

SUDO=
[ "$(id -u)" = 0 ] || SUDO=sudo
if [ ${#missing[@]} -gt 0 ]; then
    echo "setup: installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get -o DPkg::Lock::Timeout=300 update -q
    # Some 32-bit helpers fail to configure on kernels without 32-bit support; the 64-bit
    # Wine still works there, so only the check below decides.
    $SUDO apt-get -o DPkg::Lock::Timeout=300 install -y -q "${missing[@]}" || true
    for p in "${packages[@]}"; do
        dpkg -s "$p" >/dev/null 2>&1 || { echo "setup: could not install $p" >&2; exit 1; }
    done
fi

if ! locale -a 2>/dev/null | grep -qi '^ja_JP\.utf-\?8$'; then
    echo "setup: generating the ja_JP.UTF-8 locale"
    $SUDO localedef -i ja_JP -f UTF-8 ja_JP.UTF-8
fi
