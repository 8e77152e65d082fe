#!/bin/sh
# The X server of the end-to-end tests keeps a client that is still
# connecting when the only other client leaves. The server is held stopped
# while the program connects and the other client ends, so that the server
# sees both at once when it goes on: a server that resets when its last
# client leaves then drops the program's connection every time.
# Usage: xsession_test.sh PROGRAM X11CLOSE
set -eu
[ "$#" -eq 2 ] || { echo "usage: $0 PROGRAM X11CLOSE" >&2; exit 2; }
. "$(dirname "$0")/xsession.sh"

startxsession
# A client that stays until it is stopped: xwininfo waits for a click once it
# has said so, and then it has been set up.
stdbuf -oL xwininfo >"$xs_tmp/other.log" 2>&1 &
other=$!
asks() { kill -0 "$other" 2>/dev/null && grep -q 'Please select' "$xs_tmp/other.log"; }
within 300 asks || fail "xwininfo did not ask for a window within 30 s: $(cat "$xs_tmp/other.log")"

# The program's connection is made, and waits for the stopped server, once
# the program holds a connected Unix socket.
connected() {
    running || fail "the program ended while the server was stopped"
    for fd in /proc/"$xs_program"/fd/*; do
        inode=$(readlink "$fd" 2>/dev/null | sed -n 's/^socket:\[\([0-9]*\)\]$/\1/p')
        [ -n "$inode" ] || continue
        awk -v inode="$inode" '$7 == inode && $6 == "03" { found = 1 } END { exit !found }' /proc/net/unix &&
            return 0
    done
    return 1
}
kill -STOP "$xs_server"
"$1" >"$xs_tmp/program.log" 2>&1 &
xs_program=$!
if ! within 300 connected; then
    kill -CONT "$xs_server"
    fail "the program did not connect to the stopped server within 30 s"
fi
kill "$other"
wait "$other" 2>/dev/null || true
kill -CONT "$xs_server"

within 300 xs_findwindow || fail "no window titled \"Tussle Game\" within 30 s"
closeprogram "$2"
[ "$exitcode" -eq 0 ] || fail "the program ended with exit code $exitcode"
echo "PASS: the program connected while the only other client left, and its window showed"
