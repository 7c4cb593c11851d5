#!/usr/bin/env bash
# A throwaway PostgreSQL cluster for the server's tests.
#   pg_cluster.sh start DIR   a fresh cluster on a free loopback port; DIR/uri names its
#                             maintenance database as a libpq URI
#   pg_cluster.sh stop DIR    stops it and removes it
# The cluster itself lives in a folder of its own under the temporary folder (DIR/cluster
# points to it), so that DIR may sit in a build tree that the cluster's owner cannot write.
# initdb refuses to run as root: as root, every PostgreSQL program runs as the postgres user.
set -euo pipefail

die() {
    echo "pg_cluster.sh: $*" >&2
    exit 1
}

[ $# -eq 2 ] || die "usage: pg_cluster.sh start|stop DIR"
action=$1
dir=$2

bindir=""
find_bindir() {
    local candidate
    if command -v pg_config >/dev/null 2>&1; then
        candidate=$(pg_config --bindir 2>/dev/null || true)
        if [ -x "$candidate/initdb" ] && [ -x "$candidate/pg_ctl" ]; then
            bindir=$candidate
            return
        fi
    fi
    # The newest installed version first.
    for candidate in $(printf '%s\n' /usr/lib/postgresql/*/bin | sort -rV); do
        if [ -x "$candidate/initdb" ] && [ -x "$candidate/pg_ctl" ]; then
            bindir=$candidate
            return
        fi
    done
    die "PostgreSQL's server programs (initdb, pg_ctl) are not installed; scripts/install-deps.sh installs them"
}

as_owner=()
db_user=$(id -un)
if [ "$(id -u)" -eq 0 ]; then
    id postgres >/dev/null 2>&1 || die "as root the cluster runs as the postgres user, and there is none"
    as_owner=(runuser -u postgres --)
    db_user=postgres
fi

# Runs a command as the cluster's owner, from a folder that owner can enter.
as_cluster_owner() {
    (cd "$cluster" && "${as_owner[@]}" "$@")
}

# Runs one of PostgreSQL's programs as the cluster's owner.
pg() {
    local program=$1
    shift
    as_cluster_owner "$bindir/$program" "$@"
}

free_port() {
    if command -v python3 >/dev/null 2>&1; then
        python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
    else
        echo $((20000 + RANDOM % 40000))
    fi
}

stop_cluster() {
    [ -f "$dir/cluster" ] || return 0
    cluster=$(cat "$dir/cluster")
    case $cluster in
    /*/qm-pg.*) ;;
    *) die "$dir/cluster names '$cluster', not a cluster folder of this script" ;;
    esac
    if [ -d "$cluster/data" ]; then
        [ -n "$bindir" ] || find_bindir
        pg pg_ctl stop -D "$cluster/data" -m fast -w >/dev/null 2>&1 || true
    fi
    rm -rf "$cluster"
    rm -f "$dir/cluster" "$dir/uri"
}

start_cluster() {
    find_bindir
    stop_cluster # a cluster left by an interrupted run
    mkdir -p "$dir"
    # As root, under /tmp itself: the postgres user may not enter root's own TMPDIR.
    local parent=${TMPDIR:-/tmp}
    [ ${#as_owner[@]} -eq 0 ] || parent=/tmp
    cluster=$(mktemp -d "$parent/qm-pg.XXXXXX")
    echo "$cluster" >"$dir/cluster"
    if [ ${#as_owner[@]} -gt 0 ]; then
        chown postgres: "$cluster"
    fi

    if ! pg initdb -D "$cluster/data" -U "$db_user" -A trust -E UTF8 --no-locale --no-sync \
        >"$cluster/initdb.log" 2>&1; then
        cat "$cluster/initdb.log" >&2
        die "initdb failed"
    fi
    # Only the cluster's owner, only over the socket and loopback.
    printf 'local all %s trust\nhost all %s 127.0.0.1/32 trust\n' "$db_user" "$db_user" |
        as_cluster_owner tee "$cluster/data/pg_hba.conf" >/dev/null
    as_cluster_owner tee -a "$cluster/data/postgresql.conf" >/dev/null <<EOF
listen_addresses = '127.0.0.1'
unix_socket_directories = '$cluster'
fsync = off
synchronous_commit = off
full_page_writes = off
shared_buffers = 32MB
max_connections = 300
EOF

    local port
    for _ in 1 2 3 4 5 6 7 8 9 10; do
        port=$(free_port)
        if pg pg_ctl start -D "$cluster/data" -w -t 60 -l "$cluster/server.log" \
            -o "-p $port" >/dev/null 2>&1; then
            break
        fi
        # Another program may have taken the port between the choice and the start.
        port=""
    done
    if [ -z "$port" ]; then
        cat "$cluster/server.log" >&2 || true
        die "the cluster did not start"
    fi
    for _ in $(seq 1 100); do
        "$bindir/pg_isready" -q -h 127.0.0.1 -p "$port" && break
        sleep 0.1
    done
    "$bindir/pg_isready" -q -h 127.0.0.1 -p "$port" || die "the cluster does not accept connections"
    echo "postgresql://$db_user@127.0.0.1:$port/postgres" >"$dir/uri"
    echo "pg_cluster.sh: PostgreSQL in $cluster on 127.0.0.1:$port"
}

case $action in
start) start_cluster ;;
stop) stop_cluster ;;
*) die "usage: pg_cluster.sh start|stop DIR" ;;
esac
