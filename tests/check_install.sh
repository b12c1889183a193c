#!/usr/bin/env bash
# An installed application folder: its layout, a catalogue that opens with the
# sqlcipher shell given the password and not without it, and a second install
# that leaves an existing catalogue, settings file and pictures alone.
set -euo pipefail

build_dir=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build_dir" --prefix "$prefix" >/dev/null

for entry in Tomevale Tomekeep Tomemend Data_Main.mdb Tomevale.conf Help.chm \
    System/iDefault.jpg System/aDefault.jpg System/pDefault.jpg; do
    [[ -f "$prefix/$entry" ]] || { echo "missing $entry"; exit 1; }
done
for folder in Images System Temp; do
    [[ -d "$prefix/$folder" ]] || { echo "missing folder $folder"; exit 1; }
done
[[ $(stat -c %a "$prefix/Tomevale.conf") == 600 ]] || { echo "settings file is not private"; exit 1; }

password=$(sed -n 's/^Password=//p' "$prefix/Tomevale.conf")
[[ -n "$password" ]] || { echo "no password in the settings file"; exit 1; }

counter=$(printf "PRAGMA key = '%s';\nPRAGMA cipher_page_size = 4096;\nSELECT SysID, BookClac, ImageID FROM tblClacData;\n" "$password" |
    sqlcipher "$prefix/Data_Main.mdb")
[[ "$counter" == "1|0|0" ]] || { echo "unexpected counter row: $counter"; exit 1; }

if echo "SELECT count(*) FROM tblBookData;" | sqlcipher "$prefix/Data_Main.mdb" >/dev/null 2>&1; then
    echo "the catalogue opened without its password"
    exit 1
fi

# The user's books: the catalogue, the settings and the stored pictures, with
# the rights the user gave them, come through a second install unchanged.
printf "PRAGMA key = '%s';\nPRAGMA cipher_page_size = 4096;\nINSERT INTO tblCategory VALUES ('Kept', 'x');\n" "$password" |
    sqlcipher "$prefix/Data_Main.mdb"
printf 'first picture' >"$prefix/Images/1.jpg"
printf 'second picture' >"$prefix/Images/2.jpg"
chmod 600 "$prefix/Images/2.jpg"
chmod 700 "$prefix/Images"
books() {
    (cd "$prefix" && sha256sum Data_Main.mdb Tomevale.conf Images/* &&
        stat -c '%n %a %s' Data_Main.mdb Tomevale.conf Images Images/*)
}
before=$(books)
cmake --install "$build_dir" --prefix "$prefix" >/dev/null
after=$(books)
[[ "$before" == "$after" ]] || {
    echo "a second install changed the user's books:"
    diff <(echo "$before") <(echo "$after")
    exit 1
}

echo "install layout, password and no-overwrite: ok"
