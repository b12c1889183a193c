#!/usr/bin/env bash
# Sets up a Debian machine for Tomevale and builds it, then either installs
# the programs into the user's own application folder and starts the
# catalogue from there ("run"), or runs the whole test suite ("test").
#
# The user's books (the catalogue, its settings and its pictures) live in
# that application folder, outside the checkout, so that no rebuild, clean or
# fresh clone can touch them. The build keeps its own build/app for
# development and the tests.
set -euo pipefail

usage() {
    echo "usage: bash scripts/setup.sh [run|test]" >&2
    exit 2
}
(($# <= 1)) || usage
mode=${1:-run}
case "$mode" in
run | test) ;;
*) usage ;;
esac

checkout=$(cd "$(dirname "$0")/.." && pwd -P)

# Everything that would stop the run is said before minutes of work.
if [[ $mode == run ]]; then
    if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
        echo "Tomevale needs a desktop session: neither DISPLAY nor WAYLAND_DISPLAY is set." >&2
        echo "Run this from a terminal on the desktop." >&2
        echo "(The test suite needs no display: bash scripts/setup.sh test)" >&2
        exit 1
    fi
    if [[ $(id -u) == 0 && -n ${SUDO_USER:-} && $SUDO_USER != root ]]; then
        echo "Started through sudo, this would lay out root's catalogue, not yours." >&2
        echo "Run it as yourself: bash scripts/setup.sh run (it asks sudo only to install packages)." >&2
        exit 1
    fi
    # A relative folder is taken from where the command was given.
    app_folder=$(realpath -m -- "${TOMEVALE_APP_FOLDER:-$HOME/Tomevale}")
    if [[ $app_folder/ == "$checkout"/* ]]; then
        echo "The application folder $app_folder lies inside this checkout, where a clean" >&2
        echo "or a fresh build would delete the books: set TOMEVALE_APP_FOLDER to a folder outside it." >&2
        exit 1
    fi
    for entry in "$app_folder" "$app_folder/Data_Main.mdb" "$app_folder/Tomevale.conf"; do
        if [[ -e $entry && ! -O $entry ]]; then
            echo "$entry belongs to another user, and Tomevale runs only on a catalogue of" >&2
            echo "your own: set TOMEVALE_APP_FOLDER to a folder of yours." >&2
            exit 1
        fi
    done
    # The install that makes and fills the folder comes after the whole
    # build; whether this user can make it or write in it is known now. The
    # nearest part of the path that exists decides.
    existing=$app_folder
    while [[ ! -e $existing ]]; do
        existing=$(dirname -- "$existing")
    done
    if [[ ! -d $existing ]]; then
        echo "The application folder $app_folder cannot be made: $existing is not a folder." >&2
        echo "Set TOMEVALE_APP_FOLDER to a folder of your own." >&2
        exit 1
    fi
    if [[ ! -w $existing || ! -x $existing ]]; then
        if [[ $existing == "$app_folder" ]]; then
            echo "The application folder $app_folder cannot be written by you." >&2
            echo "Give yourself write access to it (chmod u+rwx \"$app_folder\"), or set" >&2
        else
            echo "The application folder $app_folder cannot be made: you cannot write in $existing." >&2
            echo "Have root make it and give it to you (mkdir -p, then chown), or set" >&2
        fi
        echo "TOMEVALE_APP_FOLDER to a folder you can write, such as one in your home folder." >&2
        exit 1
    fi
fi
cd "$checkout"
build_parent=$checkout
[[ -e build ]] && build_parent=$checkout/build
if [[ ! -w $build_parent ]]; then
    echo "$build_parent cannot be written, so this checkout cannot be built here:" >&2
    echo "clone it into a folder of your own." >&2
    exit 1
fi

packages=(
    # build
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev libsqlcipher-dev libssl-dev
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
    # Only this step needs root; an ordinary user gets it through sudo.
    as_root=()
    if [[ $(id -u) != 0 ]]; then
        if ! command -v sudo >/dev/null; then
            echo "These Debian packages are missing: ${missing[*]}" >&2
            echo "Installing them needs root, and sudo is not installed. As root, run:" >&2
            echo "    apt-get install ${missing[*]}" >&2
            echo "then run this again." >&2
            exit 1
        fi
        echo "Installing the missing Debian packages through sudo: ${missing[*]}"
        as_root=(sudo)
    fi
    if ! { "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq &&
        "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"; }; then
        echo "Installing the missing packages failed (see above). As root, run:" >&2
        echo "    apt-get update && apt-get install ${missing[*]}" >&2
        exit 1
    fi
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --parallel

case "$mode" in
run)
    # Installing over an existing folder renews the programs, the default
    # pictures and the manual; the catalogue, the settings file and the
    # pictures in Images/ are kept as they are.
    cmake --install build --prefix "$app_folder" >/dev/null
    echo "Your books live in $app_folder: back up Data_Main.mdb and Images/."
    # Started from its own folder, as a launcher would: the file dialogs open
    # there, not in the checkout.
    cd "$app_folder"
    exec ./Tomevale
    ;;
test)
    exec ctest --test-dir build --output-on-failure --parallel "$(nproc)"
    ;;
esac
