#!/bin/bash
# Installs into a temporary prefix, moves the prefix elsewhere and runs the installed game and
# tool from there with the source tree's content out of reach: they must find their own.
#
#     relocated_install.sh BUILD_DIR
set -euo pipefail
source "$(dirname "$0")/installed.sh"

build=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

cmake --install "$build" --prefix "$tmp/first" >"$tmp/install.log"
mv "$tmp/first" "$tmp/moved"
prefix=$tmp/moved

for file in bin/quillmere bin/quillmere-tool bin/quillmere-server \
    share/quillmere/tables.json share/quillmere/tips.json share/quillmere/credits.txt \
    share/quillmere/art/app/quillmere.svg share/quillmere/sound/click.txt \
    share/applications/quillmere.desktop share/metainfo/quillmere.metainfo.xml \
    share/icons/hicolor/scalable/apps/quillmere.svg share/icons/hicolor/48x48/apps/quillmere.png \
    share/icons/hicolor/256x256/apps/quillmere.png share/quillmere/screenshots/main.png \
    share/man/man6/quillmere.6.gz share/man/man6/quillmere-tool.6.gz \
    share/man/man8/quillmere-server.8.gz; do
    [[ -s $prefix/$file ]] || fail "not installed: $file"
done
# What only the Debian packages carry stays out of a plain install.
for file in lib/systemd share/doc/quillmere/copyright; do
    [[ ! -e $prefix/$file ]] || fail "installed outside a package: $file"
done
grep -qF "<image>file://$tmp/first/share/quillmere/screenshots/main.png</image>" \
    "$prefix/share/metainfo/quillmere.metainfo.xml" || fail "the metainfo names another screenshot"

isolate "$tmp"
run_installed "$prefix/bin/quillmere" "$prefix/bin/quillmere-tool" "$prefix/share/quillmere" "$tmp"

# With nothing to find, both say so and stop.
mkdir "$tmp/empty"
cp "$prefix/bin/quillmere-tool" "$prefix/bin/quillmere" "$tmp/empty/"
if err=$("$tmp/empty/quillmere-tool" content check 2>&1); then fail "tool ran without content"; fi
[[ $err == *"no content folder found"* ]] || fail "tool said: $err"
if err=$("$tmp/empty/quillmere" --data-dir "$tmp/data" --frames 1 2>&1); then
    fail "game ran without content"
fi
[[ $err == *"no content folder found"* ]] || fail "game said: $err"

# A folder named outright is used, and a wrong one is refused by name.
out=$("$tmp/empty/quillmere-tool" content check --content-dir "$prefix/share/quillmere")
[[ $out == ok:* ]] || fail "content check --content-dir said: $out"
if err=$("$tmp/empty/quillmere-tool" content check --content-dir "$tmp/empty" 2>&1); then
    fail "tool took a folder without tables"
fi
[[ $err == *"$tmp/empty holds no tables.json"* ]] || fail "tool said: $err"
echo "ok"
