#!/bin/sh
# Runs the built program under an X server of its own and drives it from
# outside, as a user would: the window opens at its place and size, Alt+S
# fills the grid, Shift+F10 opens the grid's menu, its Show Chart opens the
# chart window, Escape closes that and leaves the window, and closing the
# window ends the program with exit code 0.
# Usage: window_test.sh PROGRAM X11CLOSE
set -eu
[ "$#" -eq 2 ] || { echo "usage: $0 PROGRAM X11CLOSE" >&2; exit 2; }
. "$(dirname "$0")/xsession.sh"

# Client area 9210 x 8325 twips at 2025, 1260; the grid at 120, 5400,
# 9015 x 2775.
width=614 height=555 left=135 top=84
grid=601x185+8+360

startxsession
startprogram "$1"

clientgeometry
[ "$size" = "${width}x${height}" ] || fail "client size is $size, not ${width}x${height}"
[ "$place" = "$left,$top" ] || fail "client area at $place, not $left,$top"

shot() { import -window "$win" -crop "$grid" +repage ppm:"$xs_tmp/$1.ppm"; }
# A painted grid holds text, so more than two colours, and the same picture
# twice in a row. The window has the focus by now, so it is painted as the
# active window in both pictures that are compared.
painted() {
    shot a && sleep 0.2 && shot b || return 1
    cmp -s "$xs_tmp/a.ppm" "$xs_tmp/b.ppm" && [ "$(identify -format '%k' "$xs_tmp/a.ppm")" -gt 2 ]
}
within 100 painted || fail "the grid was not painted within 10 s"

# Sent as a user's keys are, to the window that has the keyboard focus.
xdotool key --clearmodifiers alt+s
changed() {
    running || fail "the program ended after Alt+S"
    shot after && ! cmp -s "$xs_tmp/a.ppm" "$xs_tmp/after.ppm"
}
within 300 changed || fail "the grid did not change within 30 s of Alt+S"

# A click on a cell of the grid gives it the focus; Shift+F10 opens its menu,
# a window of the program's own that was not there before. The grid's tooltip
# is a window too, shown when the pointer rests: it is not counted.
xdotool mousemove --window "$win" 60 400 click 1
windows() {
    for shown in $(xdotool search --onlyvisible --pid "$xs_program" 2>/dev/null); do
        xprop -id "$shown" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -v _NET_WM_WINDOW_TYPE_TOOLTIP || true
    done | wc -l
}
before=$(windows)
xdotool key --clearmodifiers shift+F10
menuopen() { running && [ "$(windows)" -gt "$before" ]; }
within 100 menuopen || fail "no menu within 10 s of Shift+F10 on the grid"

# Show Chart is the fourth entry: Copy, Select All, Save Table As..., Show Chart.
xdotool key Down Down Down Down Return
chartwin=""
chartshown() {
    running || fail "the program ended after Show Chart"
    chartwin=$(xdotool search --onlyvisible --name '^Tussle Game - Chart$' 2>/dev/null | head -n 1)
    [ -n "$chartwin" ]
}
within 100 chartshown || fail "no window \"Tussle Game - Chart\" within 10 s of Show Chart"
xdotool windowfocus --sync "$chartwin"
xdotool key Escape
chartgone() { running && ! xdotool search --onlyvisible --name '^Tussle Game - Chart$' >/dev/null 2>&1; }
within 100 chartgone || fail "the chart window was still open 10 s after Escape"
xdotool search --onlyvisible --name '^Tussle Game$' >/dev/null 2>&1 || fail "Escape on the chart closed the window too"

closeprogram "$2"
[ "$exitcode" -eq 0 ] || fail "the program ended with exit code $exitcode"
echo "PASS: window ${size} at ${place}, Alt+S changed the grid, Shift+F10 opened its menu, Show Chart the chart, Escape closed it, closed with exit code 0"
