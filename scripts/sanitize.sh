#!/usr/bin/env bash
# Builds the three programs, the tools and the tests with AddressSanitizer
# and UndefinedBehaviorSanitizer in a build folder of their own
# (build-sanitize) and runs the whole test suite there. Options after the
# script's name go to ctest (for example -j4, or -R test_startup).
#
# Every process the tests start is built the same way and writes what the
# sanitizers find to build-sanitize/findings, so a finding in a probe or in
# a copy of the program that a test starts is not lost with its output. The
# run fails when a test fails or when any report is left there.
set -euo pipefail

checkout=$(cd "$(dirname "$0")/.." && pwd -P)
build=$checkout/build-sanitize
findings=$build/findings

launcher=()
if command -v ccache >/dev/null; then
    export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$checkout}
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$checkout" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTOMEVALE_SANITIZE=ON "${launcher[@]}"
cmake --build "$build"

rm -rf "$findings"
mkdir -p "$findings"
# Some tests start the program as another user, who must be able to report.
chmod 1777 "$findings"

# Leaks are looked for too. What the libraries underneath leave for the
# process's end on purpose (fonts, the platform plugin, GStreamer's
# registry) is listed in the suppressions file by library, never by a
# function of the programs.
#
# GCC's undefined-behaviour runtime writes its own message to the standard
# error stream whatever its log_path says (a child's is read by nobody); it
# does pass its log_path on to the address runtime. So a finding aborts, and
# the address runtime reports the abort, with the stack down to the faulty
# line (under __ubsan_handle_<kind>), in findings/ubsan.<pid>. Any other
# abort (a qFatal) is reported there as well.
export ASAN_OPTIONS="log_path=$findings/asan:handle_abort=1:detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$checkout/scripts/sanitize-leaks.supp:print_suppressions=0"
export UBSAN_OPTIONS="log_path=$findings/ubsan:print_stacktrace=1:halt_on_error=1:abort_on_error=1"

status=0
ctest --test-dir "$build" --output-on-failure "${@:--j4}" || status=$?

reports=("$findings"/*)
if [[ -e ${reports[0]} ]]; then
    for report in "${reports[@]}"; do
        echo "==== $report"
        cat "$report"
    done
    echo "The sanitizers reported ${#reports[@]} finding(s); the reports are in $findings." >&2
    status=1
fi
exit "$status"
