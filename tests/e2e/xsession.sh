# Sourced by the end-to-end test and scripts/screenshot: starts an X server of
# our own, starts the program on it and finds its window, closes it the way a
# user does. Cleans up on exit whatever it started.
# The caller sets -eu; after startprogram, $win is the window's id.

xs_tmp=$(mktemp -d)
xs_server=""
xs_serverargs=""
xs_program=""
win=""

xs_cleanup() {
    if [ -n "$xs_program" ]; then kill -9 "$xs_program" 2>/dev/null || true; fi
    if [ -n "$xs_server" ]; then kill -CONT "$xs_server" 2>/dev/null && kill "$xs_server" 2>/dev/null || true; fi
    wait 2>/dev/null || true
    rm -rf "$xs_tmp"
}
trap xs_cleanup EXIT
trap 'exit 1' HUP INT TERM

fail() {
    echo "FAIL: $*" >&2
    if [ -s "$xs_tmp/program.log" ]; then
        echo "--- program output:" >&2
        cat "$xs_tmp/program.log" >&2
    fi
    if [ -n "$xs_server" ]; then
        echo "--- X server${DISPLAY:+ on $DISPLAY} (Xvfb $xs_serverargs):" >&2
        cat "$xs_tmp/xvfb.log" >&2
    fi
    exit 1
}

# Retries the command after $1 every tenth of a second, at most $1 times.
within() {
    xs_tries=$1
    shift
    while ! "$@"; do
        xs_tries=$((xs_tries - 1))
        [ "$xs_tries" -gt 0 ] || return 1
        sleep 0.1
    done
}

xs_serverready() {
    kill -0 "$xs_server" 2>/dev/null || fail "Xvfb ended before it gave its display number"
    grep -qs '^[0-9][0-9]*$' "$xs_tmp/display"
}

# The server answers a client: one request and its reply.
xs_answers() {
    kill -0 "$xs_server" 2>/dev/null || fail "Xvfb ended after it gave display $DISPLAY"
    xwininfo -root >"$xs_tmp/answer.log" 2>&1
}

# A screen at 96 dpi, where 15 twips make a pixel, of 1280 x 1024 unless
# XS_SCREEN gives another size (WIDTHxHEIGHTxDEPTH). -displayfd picks a free
# display and writes its number once the server takes connections, so
# sessions running side by side never share one. -noreset: by default the
# server resets when its last client leaves, and a reset drops every
# connection still being set up; the short clients this session runs
# (xdotool, xwininfo, import) come and go while the program connects, and on
# a busy machine the program then could not connect to the display.
startxsession() {
    for xs_tool in Xvfb xdotool xwininfo import identify; do
        command -v "$xs_tool" >/dev/null || fail "$xs_tool is not installed (scripts/deps installs it)"
    done
    xs_serverargs="-displayfd 3 -screen 0 ${XS_SCREEN:-1280x1024x24} -dpi 96 -nolisten tcp -noreset"
    # Once, on a loaded machine, servers started side by side all gave no
    # number for over 30 s; a fresh server then takes the next free display.
    for xs_attempt in 1 2 3; do
        # shellcheck disable=SC2086 # the arguments are words without blanks
        Xvfb $xs_serverargs 3>"$xs_tmp/display" >"$xs_tmp/xvfb.log" 2>&1 &
        xs_server=$!
        within 300 xs_serverready && break
        [ "$xs_attempt" -lt 3 ] || fail "Xvfb gave no display number within 30 s, three times"
        echo "Xvfb gave no display number within 30 s (attempt $xs_attempt), starting another; its log:" >&2
        cat "$xs_tmp/xvfb.log" >&2
        kill -9 "$xs_server" 2>/dev/null || true
        wait "$xs_server" 2>/dev/null || true
    done
    DISPLAY=:$(cat "$xs_tmp/display")
    export DISPLAY
    # Nothing from the caller's desktop: no scaling, no session bus (libdbus
    # would try to start one on the X server, and leaks when that fails).
    unset XAUTHORITY QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR \
        QT_ENABLE_HIGHDPI_SCALING QT_FONT_DPI QT_QPA_PLATFORMTHEME WAYLAND_DISPLAY
    export QT_QPA_PLATFORM=xcb
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$xs_tmp/no-bus"
    mkdir -m 700 "$xs_tmp/runtime"
    export XDG_RUNTIME_DIR="$xs_tmp/runtime"
    within 300 xs_answers ||
        fail "Xvfb on $DISPLAY did not answer within 30 s: 300 tries of xwininfo -root, the last said: $(cat "$xs_tmp/answer.log")"
}

# Sets $size (WIDTHxHEIGHT) and $place (X,Y) of the window's client area.
clientgeometry() {
    xs_info=$(xwininfo -id "$win")
    size="$(xs_field Width)x$(xs_field Height)"
    place="$(xs_field 'Absolute upper-left X'),$(xs_field 'Absolute upper-left Y')"
}
xs_field() { printf '%s\n' "$xs_info" | sed -n "s/^ *$1: *\(-\{0,1\}[0-9][0-9]*\).*/\1/p"; }

running() { kill -0 "$xs_program" 2>/dev/null; }

xs_findwindow() {
    running || fail "the program ended before its window showed"
    win=$(xdotool search --onlyvisible --name '^Tussle Game$' 2>/dev/null | head -n 1)
    [ -n "$win" ]
}

# Starts PROGRAM and waits for its window "Tussle Game", which it focuses.
startprogram() {
    "$1" >"$xs_tmp/program.log" 2>&1 &
    xs_program=$!
    within 300 xs_findwindow || fail "no window titled \"Tussle Game\" within 30 s"
    xdotool windowfocus --sync "$win"
}

# Asks the window to close with X11CLOSE ($1); sets $exitcode once the
# program has ended.
closeprogram() {
    "$1" "$win" || fail "could not ask the window to close"
    within 300 eval '! running' || fail "the program still runs 30 s after its window was closed"
    exitcode=0
    wait "$xs_program" || exitcode=$?
    xs_program=""
}
