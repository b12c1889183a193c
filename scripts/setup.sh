#!/usr/bin/env bash
# Sets up a Debian machine for Tomevale, builds it and lays out the
# application folder (build/app), then starts the catalogue ("run") or runs
# the whole test suite ("test").
set -euo pipefail

cd "$(dirname "$0")/.."

packages=(
    # build
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev libsqlcipher-dev
    # runtime: the database shell, the Calibri stand-in, the camera's media stack,
    # the desktop's opener and a viewer for the user manual
    sqlcipher fonts-crosextra-carlito libqt6multimedia6
    gstreamer1.0-plugins-base gstreamer1.0-plugins-good
    xdg-utils xchm
    # tests: a CHM reader for the installed manual
    libchm-bin
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
if ((${#missing[@]})); then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq "${missing[@]}"
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --parallel

case "${1:-run}" in
run)
    exec build/app/Tomevale
    ;;
test)
    exec ctest --test-dir build --output-on-failure --parallel "$(nproc)"
    ;;
*)
    echo "usage: scripts/setup.sh [run|test]" >&2
    exit 2
    ;;
esac
