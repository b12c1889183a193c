#!/usr/bin/env bash
# A benchmark given a command line it does not understand prints its usage
# and ends at once, instead of starting a run that takes minutes and
# gigabytes with the defaults. Each is given a scratch folder, so that one
# that starts all the same works there until the time limit ends it.
set -euo pipefail

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export TMPDIR=$scratch QT_QPA_PLATFORM=offscreen

failures=0
# expect STATUS STREAM PROGRAM ARGS...: the program ends with STATUS within
# the time limit and prints its usage on STREAM (out or err).
expect() {
    local status=$1 stream=$2 program=$3
    shift 3
    local name got=0
    name=$(basename "$program")
    timeout 30 "$program" "$@" >"$scratch/out" 2>"$scratch/err" || got=$?
    if [[ $got != "$status" ]]; then
        echo "$name $*: exit status $got, expected $status"
        failures=$((failures + 1))
    elif ! grep -q "^usage: $name " "$scratch/$stream"; then
        echo "$name $*: no usage on std$stream"
        failures=$((failures + 1))
    fi
}

# program, then a value its number option refuses, as "option value".
while read -r program option bad; do
    case $(basename "$program") in
    tomevale_bench | lists_bench | save_bench) place=(--dir "$scratch") ;;
    *) place=() ;;
    esac
    expect 2 err "$program" "${place[@]}" --bogus 1
    expect 2 err "$program" "${place[@]}" -x
    expect 2 err "$program" "${place[@]}" "$option"
    expect 2 err "$program" "${place[@]}" "$option" "$bad"
    expect 0 out "$program" --help
done <<LIST
$1 --sizes 10000,many
$2 --runs 0
$3 --photo 6000
$4 --saves -5
$5 --size 1MB
LIST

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
