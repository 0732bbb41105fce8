#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, when any is missing.
# Sourced by run.sh and test.sh; quiet and quick when everything is there already.
set -euo pipefail

VANTREL_PACKAGES=(
    build-essential cmake ninja-build pkg-config ccache
    qt6-base-dev libgl-dev libpulse-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    clang libclang-rt-14-dev
    dbus dbus-x11 xvfb xauth
    openbox xdotool wmctrl x11-utils
    imagemagick
    dpkg-dev lintian man-db file
    libquazip1-qt6-dev
    libespeak-ng-dev qt6-charts-dev libqt6opengl6-dev qt6-svg-dev
    poppler-utils
    pulseaudio pulseaudio-utils
)

vantrel_missing_packages() {
    local pkg
    for pkg in "${VANTREL_PACKAGES[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            printf '%s\n' "$pkg"
        fi
    done
}

vantrel_install_deps() {
    local missing
    missing=$(vantrel_missing_packages)
    [ -z "$missing" ] && return 0
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        sudo=(sudo)
    fi
    echo "Installing: $(echo $missing | tr '\n' ' ')"
    "${sudo[@]}" apt-get update -qq
    # shellcheck disable=SC2086
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends $missing
}

# Configures and builds one build directory: vantrel_build DIR [cmake options...]. The options
# are applied on every call (cheap once configured), so the run and test commands can share a
# directory without one's options hiding the other's targets.
vantrel_build() {
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja -DCMAKE_CXX_COMPILER_LAUNCHER=ccache "$@" >/dev/null
    cmake --build "$dir" --parallel "$(nproc)"
}
