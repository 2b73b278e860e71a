#!/usr/bin/env bash
# The tests' Samba server (tools/smb_server.sh) leaves nothing running: a share listing makes
# smbd start samba-dcerpcd and its rpcd_* workers, which outlive smbd; `stop`, `down` and `run`
# (a command that fails) end them with it, and another server runs on.
# Needs root and Samba's smbd and smbclient: skips without them (exit 77), except in CI
# (CI=true), where the SMB tests fail rather than skip.
set -euo pipefail
script=$(cd "$(dirname "$0")" && pwd)/smb_server.sh

missing=
[ "$(id -u)" = 0 ] || missing="$missing, root"
command -v smbd >/dev/null || missing="$missing, smbd (Debian package samba)"
command -v smbclient >/dev/null || missing="$missing, smbclient (Debian package smbclient)"
if [ -n "$missing" ]; then
    echo "smb_server_test: not run, it needs ${missing#, }" >&2
    [ "${CI:-}" = true ] && { echo "FAILED: CI runs the tests' Samba server" >&2; exit 1; }
    exit 77
fi

# Each server asks for a port of its own (4450, or a free one), whatever the caller names.
unset DASHVANE_TEST_SMB_PORT
tmp=$(mktemp -d)
cleanup() {
    local d
    for d in "$tmp"/*/; do
        [ ! -f "$d/smb.conf" ] || bash "$script" stop "$d" >/dev/null 2>&1 || true
    done
    rm -rf "$tmp"
}
trap cleanup EXIT

failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}

# The processes whose command line names $1/smb.conf, one "PID ARGS" a line.
naming() {
    local f args
    for f in /proc/[0-9]*/cmdline; do
        args=$(tr '\0' ' ' 2>/dev/null <"$f") || continue
        case $args in
            *"$1/smb.conf"*) echo "${f//[^0-9]/} $args" ;;
        esac
    done
}

# Expects no process naming $1/smb.conf after WHAT ($2).
none_left() {
    local left
    left=$(naming "$1")
    if [ -n "$left" ]; then
        fail "$2: processes of the server in $1 still run:"
        echo "$left"
    else
        echo "ok: $2: nothing of the server in $1 runs"
    fi
}

port_of() { sed -n 's/^ *smb ports = //p' "$1/smb.conf"; }

# Lists the shares of the server in $1 once, as the program does to tell a login's fault, and
# expects smbd to have started its helpers for it.
list_shares() {
    local out
    out=$(smbclient -L //127.0.0.1 -p "$(port_of "$1")" -A "$1/credentials" 2>&1) ||
        { fail "listing the shares of the server in $1: $out"; return 0; }
    grep -q 'IPC\$' <<<"$out" || fail "the share list of the server in $1 has no IPC\$: $out"
    [[ $(naming "$1") == *samba-dcerpcd* ]] ||
        fail "no samba-dcerpcd after a share listing: this test no longer shows the helpers end"
}

# Another server, started first, runs on through everything done to the first.
other=$tmp/other
bash "$script" start "$other" >/dev/null
list_shares "$other"
other_smbd=$(cat "$other/smbd.pid")

server=$tmp/server
bash "$script" start "$server" >/dev/null
list_shares "$server"
bash "$script" stop "$server"
none_left "$server" "start, one share listing, stop"

bash "$script" start "$server" >/dev/null
list_shares "$server"
bash "$script" down "$server"
none_left "$server" "down after a share listing"
bash "$script" up "$server"
list_shares "$server"
bash "$script" stop "$server"
none_left "$server" "up, a share listing, stop"

rc=0
bash "$script" run "$server" bash -c "$(declare -f fail list_shares naming port_of)
    failures=0; list_shares '$server'; [ \$failures -eq 0 ] || exit 4; exit 3" || rc=$?
[ $rc -eq 3 ] || fail "run: the command's exit status 3 came back as $rc"
none_left "$server" "run, a share listing, the command failing"

# Its helpers may end when idle and start again on demand; its smbd runs on, and answers.
if grep -q "^$other_smbd smbd " <<<"$(naming "$other")"; then
    echo "ok: the other server's smbd ran on"
else
    fail "the other server's smbd ($other_smbd) was ended"
fi
list_shares "$other"
bash "$script" stop "$other"
none_left "$other" "stopping the other server"

[ $failures -eq 0 ]
