#!/bin/bash
# Builds the two Debian packages, lints them, unpacks them into a throwaway root and runs the
# game, the tool and the server's unit command from there.
#
#     debian_package.sh BUILD_DIR
set -euo pipefail
source "$(dirname "$0")/installed.sh"

build=$1
tmp=$(mktemp -d)
server_pid=
cleanup() {
    [[ -z $server_pid ]] || kill "$server_pid" 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT

cpack --config "$build/CPackConfig.cmake" -B "$tmp/out" >"$tmp/cpack.log" 2>&1 || {
    cat "$tmp/cpack.log" >&2
    fail "cpack did not build the packages"
}
arch=$(dpkg --print-architecture)
version=$(dpkg-deb -f "$tmp/out/quillmere_"*"_$arch.deb" Version)
game=$tmp/out/quillmere_${version}_$arch.deb
server=$tmp/out/quillmere-server_${version}_$arch.deb
[[ -s $game && -s $server ]] || fail "cpack wrote: $(ls "$tmp/out")"

# Every dependency named, by package name, whatever its version.
depends_of() {
    dpkg-deb -f "$1" Depends | tr ',|' '\n\n' | sed 's/(.*//; s/[[:space:]]//g'
}
for dep in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0 \
    fonts-noto-cjk fonts-noto-color-emoji libcurl4; do
    depends_of "$game" | grep -qx "$dep" || fail "quillmere does not depend on $dep"
done
for dep in libsqlite3-0 libpq5 libsodium23 adduser; do
    depends_of "$server" | grep -qx "$dep" || fail "quillmere-server does not depend on $dep"
done

# Errors and warnings both fail; notes for information are shown in the log only.
lintian --fail-on error,warning --display-info "$game" "$server" >"$tmp/lintian.log" 2>&1 || {
    cat "$tmp/lintian.log" >&2
    fail "lintian"
}
grep -v 'root privileges' "$tmp/lintian.log" || true

root=$tmp/root
dpkg -x "$game" "$root"
dpkg -x "$server" "$root"

isolate "$tmp"
run_installed "$root/usr/games/quillmere" "$root/usr/games/quillmere-tool" \
    "$root/usr/share/quillmere" "$tmp"
grep -qF "file:///usr/share/quillmere/screenshots/main.png" \
    "$root/usr/share/metainfo/quillmere.metainfo.xml" || fail "the metainfo's screenshot"
[[ -s $root/usr/share/quillmere/screenshots/main.png ]] || fail "no screenshot in the package"

# The unit's own command, with the root's paths and a free port: the options it gives are
# the server's, and the server starts and answers from the package.
unit=$root/usr/lib/systemd/system/quillmere-server.service
grep -qx 'User=quillmere-server' "$unit" || fail "the unit runs as another user"
grep -q -- '--listen 127\.0\.0\.1:' "$unit" || fail "the unit does not listen on loopback"
command=$(sed -n 's/^ExecStart=//p' "$unit")
mkdir "$tmp/state"
read -r -a words <<<"${command//\/var\/lib\/quillmere-server/$tmp/state}"
words[0]=$root${words[0]}
for i in "${!words[@]}"; do
    [[ ${words[i]} != 127.0.0.1:8090 ]] || words[i]=127.0.0.1:0
done
"${words[@]}" >"$tmp/server.log" 2>&1 &
server_pid=$!
port=
for _ in $(seq 300); do  # up to 30 s on a busy machine
    port=$(sed -n 's|^listening on http://127\.0\.0\.1:\([0-9]*\)/$|\1|p' "$tmp/server.log")
    [[ -z $port ]] || break
    kill -0 "$server_pid" 2>/dev/null || break
    sleep 0.1
done
[[ -n $port ]] || {
    cat "$tmp/server.log" >&2
    fail "the packaged server did not start"
}
exec 3<>"/dev/tcp/127.0.0.1/$port"
printf 'GET /cloud/saved?v=70 HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n' >&3
answer=$(head -n 1 <&3)
exec 3<&-
[[ $answer == "HTTP/1.1 401"* ]] || fail "the server answered: $answer"
kill -TERM "$server_pid"
wait "$server_pid" || fail "the server did not stop cleanly"
server_pid=
[[ -s $tmp/state/quillmere-server.db ]] || fail "the server kept no database in its state folder"
echo "ok"
