#!/usr/bin/env bash
# The catalogue's plain modules (app, records, booklist, pictures, refs) and
# the shared core know no window. Each probe is compiled as a file of the
# catalogue's core is: what the core may use must build, and a widget, a
# message box, the platform layer or the camera must fail to, each for its
# own reason (not for some other error in the probe).
#
# The catalogue's core shares its include folder with the windows, so what
# it includes of them is checked in its sources: nothing from forms/ or
# start/, and the shared state (app/) only in app/ itself, the other modules
# taking the connection from their caller.
#
#   check_layers.sh CMAKE BUILD_DIR SOURCE_DIR
set -uo pipefail

cmake=$1
build=$2
source=$3
failures=0

# includes WHAT PATTERN FOLDER...: no file in the folders includes a header
# whose path matches.
includes() {
    local what=$1 pattern=$2 found
    shift 2
    if found=$(cd "$source/src/tomevale" && grep -nE "^#include \"($pattern)/" -r "$@"); then
        echo "$what:"
        echo "$found"
        failures=$((failures + 1))
    fi
}
includes "the catalogue's core includes the windows" "forms|start" \
    app records booklist pictures refs
includes "a module reaches for the shared state instead of taking it" "app" \
    records booklist pictures refs

# probe NAME [PATTERN]: without a pattern the probe must build; with one its
# build must fail with a message that matches it.
probe() {
    local name=$1 pattern=${2:-} out status=0
    out=$("$cmake" --build "$build" --target "layer_probe_$name" 2>&1) || status=$?
    if [[ -z $pattern ]]; then
        if [[ $status != 0 ]]; then
            echo "$name: does not build"
            echo "$out"
            failures=$((failures + 1))
        fi
    elif [[ $status == 0 ]]; then
        echo "$name: builds"
        failures=$((failures + 1))
    elif ! grep -Eq -- "$pattern" <<<"$out"; then
        echo "$name: fails, but not because of the layer"
        echo "$out"
        failures=$((failures + 1))
    else
        echo "$name: $(grep -Em1 -- "$pattern" <<<"$out")"
    fi
}

probe windowless
guard="Qt Widgets in code without windows"
probe widget "QWidget: No such file or directory|'QWidget' file not found|$guard"
probe widget_by_module "$guard"
probe message_box "QMessageBox: No such file or directory|'QMessageBox' file not found|$guard"
probe platform_layer \
    "platform/MessageBox.h: No such file or directory|'platform/MessageBox.h' file not found"
probe camera "Qt Multimedia in code without windows"

exit $((failures > 0))
