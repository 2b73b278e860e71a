#!/usr/bin/env bash
# A private Samba server for the SMB tests: smbd on 127.0.0.1 with its own smb.conf in DIR and
# its own state, lock, cache, private and pid folders under SETS/smbd, no NetBIOS, one read-only
# share TMARLNK, and a test user (an OS account dvsmbtest, made when missing; its Samba password
# is in DIR/credentials). Stopping the server ends every process of it: smbd, and the RPC helpers
# smbd starts on demand when a client first lists the shares (samba-dcerpcd and its rpcd_*
# workers, which would outlive smbd), each found by its command line naming DIR/smb.conf as its
# configuration and ended by its id. A system smbd, or another DIR's server, is left alone.
#
#   tools/smb_server.sh start DIR      starts the server and prints the three lines below
#   tools/smb_server.sh stop DIR       stops the server started in DIR, every process of it, and
#                                      removes its sets folder
#   tools/smb_server.sh run DIR CMD... starts it, runs CMD with the three variables below set,
#                                      and stops the server however CMD ends
#   tools/smb_server.sh down DIR       stops the server started in DIR (every process of it) as a
#                                      restart or an outage does, keeping its port, its sets and
#                                      its login: no other start takes the port until `up DIR`
#                                      (at most 5 minutes)
#   tools/smb_server.sh up DIR         starts it again on its port, over the same sets
#
#   DASHVANE_TEST_SMB=127.0.0.1:PORT   where the server listens: port 4450, or a free port the
#                                      system picks when 4450 is taken; DASHVANE_TEST_SMB_PORT=N
#                                      asks for port N and no other
#   DASHVANE_TEST_SMB_DIR=DIR          the server's folder: credentials, log/smbd.log, smbd.pid
#   DASHVANE_TEST_SMB_SETS=SETS        a folder made for this run under /tmp, readable by the
#                                      test user, removed when the server stops. The share serves
#                                      whatever SETS/served points at (SETS/empty at the start):
#                                      a test writes its data set under SETS and points the link
#                                      there (a new link renamed over SETS/served)
#
# The sets and smbd's own folders live under /tmp because smbd opens the share, and reaches its
# databases, as the test user, who may not pass through the checkout's parents (/root is 0700)
# nor a private TMPDIR.
set -euo pipefail

user=dvsmbtest
password=dv-smb-test-1
default_port=4450
lock_file=/tmp/dashvane-smb-server.lock

usage() { sed -n '2,29p' "$0" >&2; exit 2; }
[ $# -ge 2 ] || usage
action=$1
dir=$(mkdir -p "$2" && cd "$2" && pwd)
shift 2
port=${DASHVANE_TEST_SMB_PORT:-$default_port}
sets=

# The inodes of the sockets listening on $port, on any address.
listeners() {
    local hex
    hex=$(printf ':%04X' "$port")
    awk -v p="$hex" '$4 == "0A" && substr($2, length($2) - 4) == p {print $10}' \
        /proc/net/tcp /proc/net/tcp6 2>/dev/null || true
}

# True when something listens on $port and every socket listening there is one of process $1.
only_listener() {
    local fds inodes inode
    inodes=$(listeners)
    [ -n "$inodes" ] || return 1
    fds=$(ls -l "/proc/$1/fd" 2>/dev/null) || return 1
    for inode in $inodes; do
        grep -qF "socket:[$inode]" <<<"$fds" || return 1
    done
}

# A port on 127.0.0.1 nothing listens on, as the system hands out for the asking.
free_port() {
    perl -MIO::Socket::INET -e '
        my $s = IO::Socket::INET->new(Proto => "tcp", LocalAddr => "127.0.0.1",
                                      LocalPort => 0, Listen => 1) or exit 1;
        print $s->sockport, "\n";'
}

# True when the test user may list folder $1. Otherwise prints one line naming the first folder
# on its way the test user can't pass (or, for the folder itself, read).
readable_by_test_user() {
    local as_user=(setpriv --reuid="$(id -u "$user")" --regid="$(id -g "$user")" --clear-groups)
    "${as_user[@]}" test -r "$1" -a -x "$1" && return 0
    local at='' part parts
    IFS=/ read -ra parts <<<"${1#/}"
    for part in "${parts[@]}"; do
        at=$at/$part
        "${as_user[@]}" test -x "$at" || break
    done
    echo "smb_server: the test user $user can't read $at, where the share's sets live; not started" >&2
    return 1
}

# Ends the process whose id the file $1 holds, if its command line still names $2 (an id the
# system gave to another process since is left alone); with $3, waits up to 5 s for it to end and
# kills it then.
end_recorded() {
    local pidfile=$1 marker=$2 wait=${3:-}
    [ -f "$pidfile" ] || return 0
    local pid
    pid=$(cat "$pidfile")
    rm -f "$pidfile"
    [ -r "/proc/$pid/cmdline" ] && tr '\0' ' ' <"/proc/$pid/cmdline" | grep -qF -- "$marker" ||
        return 0
    kill "$pid" 2>/dev/null || true
    [ -n "$wait" ] || return 0
    for _ in $(seq 50); do
        kill -0 "$pid" 2>/dev/null || return 0
        sleep 0.1
    done
    kill -9 "$pid" 2>/dev/null || true
}

# True when process $1 is one of the server in DIR: a Samba server program (smbd, or a helper
# smbd starts: samba-dcerpcd, its rpcd_* workers) whose configuration is DIR's smb.conf, as
# `-s PATH` or `--configfile=PATH` names it. Another server's, or a system smbd, is not.
of_this_server() {
    local conf=$dir/smb.conf args i
    mapfile -d '' -t args 2>/dev/null <"/proc/$1/cmdline" || return 1
    [ ${#args[@]} -gt 1 ] || return 1
    case ${args[0]##*/} in
        smbd | nmbd | winbindd | samba-* | rpcd_*) ;;
        *) return 1 ;;
    esac
    for ((i = 1; i < ${#args[@]}; i++)); do
        [ "${args[i]}" = "--configfile=$conf" ] && return 0
        [ "${args[i]}" = "$conf" ] && case ${args[i - 1]} in -s | --configfile) return 0 ;; esac
    done
    return 1
}

# The ids of the processes of the server in DIR.
server_pids() {
    local f pid
    for f in /proc/[0-9]*; do
        pid=${f#/proc/}
        of_this_server "$pid" && echo "$pid"
    done
    return 0
}

# Ends every process of the server in DIR, by its id: smbd's own, and the helpers smbd started
# for it on demand (the first share listing starts samba-dcerpcd, which starts rpcd_classic and
# rpcd_winreg), which run in a session of their own and outlive smbd. Each is sent TERM, and KILL
# after 5 s; then they are looked for again, as one ended may have been starting another.
end_server_processes() {
    local pids pid left
    for _ in 1 2 3 4 5; do
        pids=$(server_pids)
        [ -n "$pids" ] || return 0
        # shellcheck disable=SC2086
        kill $pids 2>/dev/null || true
        for _ in $(seq 50); do
            left=
            for pid in $pids; do
                of_this_server "$pid" && left="$left $pid"
            done
            pids=$left
            [ -n "$pids" ] || break
            sleep 0.1
        done
        for pid in $pids; do
            if of_this_server "$pid"; then kill -9 "$pid" 2>/dev/null || true; fi
        done
    done
    pids=$(server_pids)
    [ -n "$pids" ] || return 0
    echo "smb_server: processes of the server in $dir still run: $(tr '\n' ' ' <<<"$pids")" >&2
    return 1
}

# Ends the smbd this script started in DIR (its command line names our smb.conf), if it runs, and
# then whatever else of its server runs: smbd first, so that it starts no more helpers.
stop_smbd() {
    end_recorded "$dir/smbd.pid" "$dir/smb.conf" wait
    end_server_processes
}

# Ends the process that holds the start lock while the server in DIR is down, if it runs.
release_port() { end_recorded "$dir/down.pid" "$dir/down"; }

stop() {
    local status=0
    stop_smbd || status=1
    release_port
    # The sets folder of this server: only one this script made.
    [ -f "$dir/sets" ] || return $status
    local folder
    folder=$(cat "$dir/sets")
    case $folder in
        /tmp/dashvane-smb.*)
            if [ -d "$folder" ] && [ ! -L "$folder" ]; then
                rm -rf --one-file-system -- "$folder"
            fi
            ;;
    esac
    rm -f "$dir/sets"
    return $status
}

write_config() {
    cat >"$dir/smb.conf" <<EOF
[global]
    server role = standalone server
    workgroup = WORKGROUP
    netbios name = DVTEST
    disable netbios = yes
    smb ports = $port
    bind interfaces only = yes
    interfaces = lo
    server min protocol = SMB2_10
    state directory = $sets/smbd/state
    lock directory = $sets/smbd/lock
    cache directory = $sets/smbd/cache
    private dir = $sets/smbd/private
    pid directory = $sets/smbd/pid
    ncalrpc dir = $sets/smbd/ncalrpc
    passdb backend = tdbsam:$sets/smbd/private/passdb.tdb
    log file = $dir/log/smbd.log
    max log size = 0
    log level = 1 vfs:2
    map to guest = never
    restrict anonymous = 2
    load printers = no
    printing = bsd
    printcap name = /dev/null
    disable spoolss = yes
    unix password sync = no
    obey pam restrictions = no
    kernel oplocks = no
    wide links = no

[TMARLNK]
    path = $sets/served
    read only = yes
    browseable = yes
    valid users = $user
    vfs objects = full_audit
    full_audit:syslog = false
    full_audit:prefix = audit
    full_audit:success = openat create_file brl_lock_windows
    full_audit:failure = openat create_file brl_lock_windows
EOF
}

# Starts smbd on $port; true once it, and nothing else, listens there.
start_smbd() {
    write_config
    # In a process group of its own: when smbd ends it signals its whole group, which must not
    # be the group of the script or of the tests that started it.
    setsid smbd --foreground --no-process-group -s "$dir/smb.conf" </dev/null \
        >"$dir/log/smbd.out" 2>&1 9>&- &
    local pid=$!
    echo "$pid" >"$dir/smbd.pid"
    for _ in $(seq 100); do
        only_listener "$pid" && return 0
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

start() {
    if ! command -v smbd >/dev/null || ! command -v smbpasswd >/dev/null; then
        echo "smb_server: smbd or smbpasswd is not installed (Debian package samba)" >&2
        return 1
    fi
    if [ "$(id -u)" != 0 ]; then
        echo "smb_server: smbd serves files as the test user, which needs root; not started" >&2
        return 1
    fi
    stop
    # Another run may make the account at the same time.
    id "$user" >/dev/null 2>&1 ||
        useradd --system --no-create-home --shell /usr/sbin/nologin "$user" 2>/dev/null ||
        id "$user" >/dev/null
    mkdir -p "$dir/log"

    sets=$(mktemp -d /tmp/dashvane-smb.XXXXXXXX)
    echo "$sets" >"$dir/sets"
    chmod 755 "$sets"
    # smbd's own databases and sockets lie beside the sets: its processes that serve a client
    # run as the test user at times and must reach them, which they can't below a private
    # folder such as /root (its lock database then fails, and smbd panics under load).
    mkdir -p "$sets"/smbd/{state,lock,cache,private,pid,ncalrpc}
    chmod 700 "$sets/smbd/private"
    mkdir "$sets/empty"
    ln -s "$sets/empty" "$sets/served"
    readable_by_test_user "$sets/served/" || { stop; return 1; }

    write_config
    printf '%s\n%s\n' "$password" "$password" | smbpasswd -c "$dir/smb.conf" -a -s "$user" >/dev/null
    printf 'username=%s\npassword=%s\n' "$user" "$password" >"$dir/credentials"
    chmod 600 "$dir/credentials"

    # One start at a time on this machine: a port found free stays so until its smbd listens
    # (smbd binds with SO_REUSEPORT, so two of them could share one port).
    exec 9>"$lock_file"
    flock 9
    rm -f "$dir/log/smbd.out"
    local started=0
    for _ in 1 2 3 4 5; do
        if [ -z "$(listeners)" ]; then
            if start_smbd; then
                started=1
                break
            fi
            stop_smbd
        elif [ -n "${DASHVANE_TEST_SMB_PORT:-}" ]; then
            echo "smb_server: something else listens on 127.0.0.1:$port; not started" >&2
        fi
        # A port asked for is that one or none; otherwise another free one.
        [ -z "${DASHVANE_TEST_SMB_PORT:-}" ] || break
        port=$(free_port) || break
    done
    exec 9>&-
    if [ "$started" = 1 ]; then
        echo "DASHVANE_TEST_SMB=127.0.0.1:$port"
        echo "DASHVANE_TEST_SMB_DIR=$dir"
        echo "DASHVANE_TEST_SMB_SETS=$sets"
        return 0
    fi
    if [ -s "$dir/log/smbd.out" ]; then
        echo "smb_server: smbd did not start listening on 127.0.0.1:$port; its output:" >&2
        cat "$dir/log/smbd.out" >&2 || true
    fi
    stop
    return 1
}

# The server in DIR stopped, its port kept: a process holds the start lock (which every start
# takes while it looks for a free port) until `up`, or for 5 minutes should `up` never come.
down() {
    [ -f "$dir/smb.conf" ] && [ -f "$dir/sets" ] || { echo "smb_server: no server in $dir" >&2; return 1; }
    release_port
    rm -f "$dir/down"
    (
        exec 9>"$lock_file"
        flock 9
        : >"$dir/down"
        exec -a "smb_server down $dir/down" sleep 300
    ) </dev/null >/dev/null 2>&1 9>&- &
    echo $! >"$dir/down.pid"
    for _ in $(seq 200); do
        [ -f "$dir/down" ] && break
        sleep 0.05
    done
    [ -f "$dir/down" ] || { release_port; echo "smb_server: the start lock was not had" >&2; return 1; }
    stop_smbd
}

up() {
    [ -f "$dir/smb.conf" ] && [ -f "$dir/sets" ] || { echo "smb_server: no server in $dir" >&2; return 1; }
    port=$(sed -n 's/^ *smb ports = //p' "$dir/smb.conf")
    sets=$(cat "$dir/sets")
    stop_smbd
    local started=0
    start_smbd && started=1
    release_port
    [ "$started" = 1 ] || { echo "smb_server: smbd did not listen again on 127.0.0.1:$port" >&2; return 1; }
}

case $action in
    start) start ;;
    stop) stop ;;
    down) down ;;
    up) up ;;
    run)
        [ $# -gt 0 ] || usage
        trap stop EXIT INT TERM
        if start >/dev/null; then
            export DASHVANE_TEST_SMB=127.0.0.1:$port DASHVANE_TEST_SMB_DIR=$dir \
                DASHVANE_TEST_SMB_SETS=$sets
        else
            echo "smb_server: running without the SMB server; its tests skip (or fail in CI)" >&2
        fi
        "$@"
        ;;
    *) usage ;;
esac
