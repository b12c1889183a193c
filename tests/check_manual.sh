#!/usr/bin/env bash
# The installed user manual is a CHM file that a CHM reader (libchm's tools)
# opens, holding every page of the manual's sources as they are now (so a
# page changed without rebuilding the manual is caught), with contents and
# index that name only pages it holds, and pages whose links all lead to
# pages it holds. What it says of the application folder is what the install
# lays out there.
set -euo pipefail

build_dir=$1
sources=$2
# The header that names the files the programs keep in the folder.
app_folder_header=$3
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build_dir" --prefix "$prefix" >/dev/null
installed=$(ls "$prefix")
manual="$prefix/Help.chm"
[[ -f "$manual" ]] || { echo "Help.chm is not installed"; exit 1; }

# The reader's listing: one "/name" per file in the manual.
listing=$(enum_chmLib "$manual" | awk '$NF ~ /^\// { print $NF }')
[[ -n "$listing" ]] || { echo "the CHM reader finds no files in Help.chm"; exit 1; }
grep -qx '/#SYSTEM' <<<"$listing" || { echo "Help.chm has no #SYSTEM file"; exit 1; }

extracted="$prefix/extracted"
extract_chmLib "$manual" "$extracted" >/dev/null

pages=()
for page in "$sources"/*.html; do
    pages+=("$(basename "$page")")
done
((${#pages[@]} >= 5)) || { echo "too few pages in the sources"; exit 1; }

failed=0
for page in "${pages[@]}" style.css; do
    if ! grep -qx "/$page" <<<"$listing"; then
        echo "Help.chm does not list $page"
        failed=1
    elif ! cmp -s "$sources/$page" "$extracted/$page"; then
        echo "$page in Help.chm differs from its source: run assets/make-help.sh"
        failed=1
    fi
done

# Every page is in the contents; every page the contents and the index name,
# and every page a page links to, is in the manual.
contents="$extracted/Help.hhc"
[[ -f "$contents" ]] || { echo "Help.chm has no contents"; exit 1; }
for page in "${pages[@]}"; do
    grep -q "value=\"$page\"" "$contents" || { echo "the contents leave out $page"; failed=1; }
done
for target in $( (grep -oh 'name="Local" value="[^"]*"' "$contents" "$extracted/Help.hhk" |
    sed 's/.*value="//; s/"$//'
    grep -oh 'href="[^"#:]*' "$extracted"/*.html | sed 's/^href="//') | sort -u); do
    grep -qx "/$target" <<<"$listing" || { echo "a link leads to $target, not in Help.chm"; failed=1; }
done

# The files page names every entry of the installed folder and the lock file
# the programs hold there; each program is named with the way to start it;
# and a menu entry is spoken of only when the install makes one.
for entry in $installed; do
    grep -qE "<code>$entry/?</code>" "$extracted/files.html" ||
        { echo "the files page leaves out $entry"; failed=1; }
    if [[ -f $prefix/$entry && -x $prefix/$entry ]]; then
        grep -qF "<code>~/Tomevale/$entry</code>" "$extracted"/*.html ||
            { echo "the manual does not say how to start $entry"; failed=1; }
    fi
done
lock=$(sed -n 's/.*kLockFileName = "\(.*\)";.*/\1/p' "$app_folder_header")
[[ -n $lock ]] || { echo "no lock file name in $app_folder_header"; exit 1; }
grep -qF "<code>$lock</code>" "$extracted/files.html" ||
    { echo "the files page leaves out the lock file $lock"; failed=1; }
if ! find "$prefix" -name '*.desktop' | grep -q .; then
    for page in $(grep -il "menu entry" "$extracted"/*.html); do
        echo "$(basename "$page") speaks of a menu entry, which the install does not make"
        failed=1
    done
fi

((failed == 0)) || exit 1
echo "manual: ${#pages[@]} pages, contents, index and links: ok"
