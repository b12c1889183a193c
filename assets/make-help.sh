#!/usr/bin/env bash
# Compiles the user manual assets/help/Help.chm from the HTML pages, the
# contents and the index beside it (the project file Help.hhp lists them).
# Needs chmcmd, the CHM compiler of Debian's Free Pascal utilities. When it is
# not on the PATH, the script takes it out of the package into a temporary
# folder (apt-get download, dpkg -x) rather than installing the compiler.
set -euo pipefail

HELP="$(cd "$(dirname "${BASH_SOURCE[0]}")/help" && pwd)"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

chmcmd_path() {
    if command -v chmcmd >/dev/null; then
        command -v chmcmd
        return
    fi
    local package
    package="$(apt-cache search --names-only '^fp-utils-[0-9.]+$' | awk '{ print $1 }' | sort -V | tail -n 1)"
    if [[ -z "$package" ]]; then
        echo "make-help: no fp-utils package found (run apt-get update)" >&2
        exit 1
    fi
    # apt fetches as its own user, which must be able to write here.
    mkdir -p "$WORK/deb"
    chmod 777 "$WORK/deb"
    (cd "$WORK/deb" && apt-get download "$package" >/dev/null)
    dpkg -x "$WORK"/deb/"$package"_*.deb "$WORK/root"
    local found
    found="$(find "$WORK/root" -type f -name 'chmcmd*' -perm -u+x | head -n 1)"
    if [[ -z "$found" ]]; then
        echo "make-help: $package holds no chmcmd" >&2
        exit 1
    fi
    printf '%s' "$found"
}

CHMCMD="$(chmcmd_path)"
# The compiler writes beside the project file; build in a copy so that the
# sources stay as they are whatever it leaves behind.
cp -r "$HELP" "$WORK/src"
rm -f "$WORK/src/Help.chm"
(cd "$WORK/src" && "$CHMCMD" --no-html-scan --verbosity 1 Help.hhp)
cp "$WORK/src/Help.chm" "$HELP/Help.chm"
ls -l "$HELP/Help.chm"
