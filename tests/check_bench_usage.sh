#!/usr/bin/env bash
# A benchmark given a command line it does not understand prints its usage
# and ends at once, instead of starting a run that takes minutes and
# gigabytes with the defaults. Each is given a scratch folder, so that one
# that starts all the same works there (until the time limit ends it) and
# what it made there shows.
set -euo pipefail

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# The folder given as --dir, and the one the others make their own in.
place=$scratch/place
# Qt makes a runtime folder in TMPDIR when none is set; it is no work done.
export TMPDIR=$scratch/tmp XDG_RUNTIME_DIR=$scratch/runtime QT_QPA_PLATFORM=offscreen
mkdir "$TMPDIR"
mkdir -m 0700 "$XDG_RUNTIME_DIR"

failures=0
# expect STATUS STREAM PROGRAM ARGS...: the program ends with STATUS within
# the time limit, prints its usage on STREAM (out or err) and makes nothing.
expect() {
    local status=$1 stream=$2 program=$3
    shift 3
    local name made got=0
    name=$(basename "$program")
    timeout 30 "$program" "$@" >"$scratch/out" 2>"$scratch/err" || got=$?
    made=$({
        [[ ! -e $place ]] || echo "$place"
        find "$TMPDIR" -mindepth 1 -maxdepth 1
    } | tr '\n' ' ')
    if [[ $got != "$status" ]]; then
        echo "$name $*: exit status $got, expected $status"
        failures=$((failures + 1))
    elif ! grep -q "^usage: $name " "$scratch/$stream"; then
        echo "$name $*: no usage on std$stream"
        failures=$((failures + 1))
    elif [[ -n $made ]]; then
        echo "$name $*: made $made"
        failures=$((failures + 1))
    fi
    rm -rf "$place" "${TMPDIR:?}"/*
}

# program, then a value its number option refuses, as "option value".
while read -r program option bad; do
    case $(basename "$program") in
    tomevale_bench | lists_bench | save_bench | tools_bench) at=(--dir "$place") ;;
    *) at=() ;;
    esac
    expect 2 err "$program" "${at[@]}" --bogus 1
    expect 2 err "$program" "${at[@]}" -x
    expect 2 err "$program" "${at[@]}" "$option"
    expect 2 err "$program" "${at[@]}" "$option" "$bad"
    expect 0 out "$program" "${at[@]}" --help
done <<LIST
$1 --sizes 10000,many
$2 --runs 0
$3 --photo 6000
$4 --saves -5
$5 --size 1MB
$6 --books 1e6
LIST

# The generator the README names, typed by hand: the number of books and the
# folder, both, or nothing is made.
while read -r -a generate; do
    expect 2 err "$1" --generate "${generate[@]}"
done <<LIST

10
0 $place
many $place
10 $place extra
LIST
got=0
timeout 60 "$1" --generate 10 "$place" >"$scratch/out" 2>"$scratch/err" || got=$?
if [[ $got != 0 || ! -s $place/Data_Main.mdb ]]; then
    echo "tomevale_bench --generate 10 DIR: exit status $got, no catalogue in DIR"
    cat "$scratch/err"
    failures=$((failures + 1))
fi

# The save bench works in the folder it is given, made if need be, and
# never beside the program.
got=0
timeout 60 "$4" --dir "$scratch/made/for/it" --saves 1 >"$scratch/out" 2>"$scratch/err" || got=$?
if [[ $got != 0 ]] || ! grep -q "synchronous=EXTRA" "$scratch/out"; then
    echo "save_bench --dir (a folder not yet made): exit status $got"
    cat "$scratch/err"
    failures=$((failures + 1))
fi

((failures == 0)) || exit 1
echo "benchmark command lines: ok"
