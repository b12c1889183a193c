#!/usr/bin/env bash
# The set-up script's decisions, with the commands that do the work (apt-get,
# sudo, cmake, ctest, the program) replaced by stubs that log what they are
# asked: what it refuses before any work, who installs the packages, and
# where the user's application folder goes.
set -euo pipefail

source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

checkout=$work/checkout
mkdir -p "$checkout/scripts" "$work/home"
cp "$source_dir/scripts/setup.sh" "$checkout/scripts/"
log=$work/log

# Only these real tools and the stubs are on the path, so a sudo or an
# apt-get of the machine itself is never found.
tools=$work/tools
mkdir "$tools"
for tool in bash env grep realpath dirname nproc cat mkdir chmod; do
    ln -s "$(command -v "$tool")" "$tools/$tool"
done
stubs=$work/stubs
mkdir "$stubs"
# fake NAME BODY: a command of that name that runs BODY; stub NAME [BODY]
# also logs how it was called.
fake() {
    printf '#!%s\n%s\n' "$(command -v bash)" "$2" >"$stubs/$1"
    chmod +x "$stubs/$1"
}
stub() { fake "$1" "echo \"$1 \$*\" >>\"$log\"
${2:-}"; }
stub apt-get
stub ctest
stub sudo 'exec "$@"'
# An install lays out a program that logs the folder it is started from.
stub cmake 'if [[ $1 == --install ]]; then
    mkdir -p "$4"
    printf "#!/bin/sh\necho \"Tomevale started in \$(pwd -P)\" >>\"$LOG\"\n" >"$4/Tomevale"
    chmod +x "$4/Tomevale"
fi'
# The user is the one FAKE_UID names; the packages FAKE_MISSING names are
# missing.
fake id 'echo "${FAKE_UID:-1000}"'
fake dpkg-query 'for p in ${FAKE_MISSING:-}; do [[ ${!#} == "$p" ]] && exit 1; done
echo "install ok installed"'

failures=0
# The command line the script runs under: empty for this user.
run_as=()
# setup NAME EXPECTED_STATUS [VAR=VALUE...] -- [ARGS...]: runs the script
# from the home folder with a clean environment; the log and its error
# output are left in $log and $err.
setup() {
    local name=$1 expected=$2
    shift 2
    local vars=()
    while [[ $1 != -- ]]; do
        vars+=("$1")
        shift
    done
    shift
    : >"$log"
    local status=0
    (cd "$work/home" && "${run_as[@]}" env -i PATH="$stubs:$tools" HOME="$work/home" LOG="$log" "${vars[@]}" \
        bash "$checkout/scripts/setup.sh" "$@") >/dev/null 2>"$work/err" || status=$?
    err=$(cat "$work/err")
    current=$name
    if [[ $status != "$expected" ]]; then
        fail "exit status $status, expected $expected"
    fi
}
fail() {
    echo "$current: $1"
    echo "  ran: $(tr '\n' ';' <"$log")"
    echo "  said: $err"
    failures=$((failures + 1))
}
logged() { grep -qxF -- "$1" "$log" || fail "did not run: $1"; }
not_logged() { ! grep -q -- "$1" "$log" || fail "ran $1"; }
said() { [[ $err == *"$1"* ]] || fail "did not say: $1"; }

# Refused before any work.
setup "unknown argument" 2 DISPLAY=:0 -- install
said "usage: bash scripts/setup.sh [run|test]"
[[ ! -s $log ]] || fail "worked before refusing"

for display in "" "DISPLAY=" "WAYLAND_DISPLAY="; do
    setup "run without a display${display:+ ($display)}" 1 FAKE_MISSING=xchm $display -- run
    said "neither DISPLAY nor WAYLAND_DISPLAY is set"
    [[ ! -s $log ]] || fail "worked before refusing"
done

setup "run through sudo" 1 DISPLAY=:0 FAKE_UID=0 SUDO_USER=alice -- run
said "Run it as yourself"
[[ ! -s $log ]] || fail "worked before refusing"

setup "application folder inside the checkout" 1 DISPLAY=:0 \
    TOMEVALE_APP_FOLDER="$checkout/build/app" -- run
said "lies inside this checkout"
[[ ! -s $log ]] || fail "worked before refusing"

# The user's books are installed outside the checkout and started there.
setup "run installs into the home folder" 0 DISPLAY=:0 -- run
logged "cmake --build build --parallel"
logged "cmake --install build --prefix $work/home/Tomevale"
logged "Tomevale started in $work/home/Tomevale"
not_logged "sudo"
not_logged "apt-get"

setup "run on Wayland, in a chosen folder" 0 WAYLAND_DISPLAY=wayland-0 \
    TOMEVALE_APP_FOLDER="$work/books/" -- run
logged "cmake --install build --prefix $work/books"
logged "Tomevale started in $work/books"

setup "a relative folder is taken from where the command was given" 0 DISPLAY=:0 \
    TOMEVALE_APP_FOLDER=Books -- run
logged "cmake --install build --prefix $work/home/Books"

setup "test needs no display" 0 -- test
logged "cmake --build build --parallel"
logged "ctest --test-dir build --output-on-failure --parallel $(nproc)"
not_logged "cmake --install"

# Packages: only the missing ones, through sudo for an ordinary user.
setup "root installs what is missing" 0 FAKE_UID=0 FAKE_MISSING="xchm libchm-bin" -- test
logged "apt-get install -y -qq xchm libchm-bin"
not_logged "sudo"

setup "an ordinary user installs through sudo" 0 FAKE_MISSING=xchm -- test
logged "sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq"
logged "sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq xchm"

rm "$stubs/sudo"
setup "an ordinary user without sudo" 1 FAKE_MISSING=xchm -- test
said "apt-get install xchm"
[[ ! -s $log ]] || fail "worked before refusing"

# An application folder this user can neither make nor write is refused
# before any work, not by the install after the whole build. Root may write
# anywhere, so when the tests run as root these cases run as an ordinary user
# (nobody's id), in folders of that user's under a work folder it may enter.
mine() {
    if [[ $EUID == 0 ]]; then chown 65534:65534 "$@"; fi
}
own=$work/own
mkdir -p "$own/shut" "$own/kept" "$own/books"
touch "$own/note"
mine "$own" "$own/shut" "$own/kept" "$own/books" "$own/note"
chmod 0555 "$own/shut" "$own/kept"
run_as=()
if [[ $EUID == 0 ]]; then
    run_as=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
    chmod 0711 "$work"
    chmod 0666 "$log"
    chmod a+rX "$work/home" "$stubs" "$stubs"/*
    chown -R 65534:65534 "$checkout"
fi
if [[ $EUID == 0 ]] && ! { command -v setpriv && "${run_as[@]}" test -w "$own"; } >/dev/null; then
    echo "(an ordinary user cannot be run here: the unwritable folders are not tried)"
else
    # folder, then what is said, or nothing for a folder that is taken.
    while IFS='|' read -r folder says; do
        if [[ -n $says ]]; then
            setup "refused: $folder" 1 DISPLAY=:0 TOMEVALE_APP_FOLDER="$folder" -- run
            said "$says"
            [[ ! -s $log ]] || fail "worked before refusing"
        else
            setup "taken: $folder" 0 DISPLAY=:0 TOMEVALE_APP_FOLDER="$folder" -- run
            logged "cmake --install build --prefix $folder"
            logged "Tomevale started in $folder"
        fi
    done <<LIST
$own/shut/Books/Tomevale|cannot be made: you cannot write in $own/shut.
$own/kept|The application folder $own/kept cannot be written by you.
$own/books|
$own/new/Books|
LIST
fi
run_as=()
# Not even root makes a folder inside a file.
setup "a file on the way" 1 DISPLAY=:0 TOMEVALE_APP_FOLDER="$own/note/Books" -- run
said "$own/note is not a folder."
[[ ! -s $log ]] || fail "worked before refusing"

if [[ $(command -v chown) && $EUID == 0 ]]; then
    mkdir "$work/theirs"
    chown 65534:65534 "$work/theirs"
    setup "a folder of another user" 1 DISPLAY=:0 TOMEVALE_APP_FOLDER="$work/theirs" -- run
    said "belongs to another user"
    [[ ! -s $log ]] || fail "worked before refusing"
fi

((failures == 0)) || exit 1
echo "set-up decisions: ok"
