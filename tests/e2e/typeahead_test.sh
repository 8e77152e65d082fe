#!/bin/sh
# Ctrl+S and then a name typed at once, as fast as xdotool types it: the table
# is saved under the whole name, every time. Keys typed while the Save dialog
# is still opening go to the window that the dialog blocks, or were read by the
# program together with Ctrl+S; the program passes them on to the dialog, else
# their letters would be lost.
# Usage: typeahead_test.sh PROGRAM X11CLOSE
set -eu
[ "$#" -eq 2 ] || { echo "usage: $0 PROGRAM X11CLOSE" >&2; exit 2; }
. "$(dirname "$0")/xsession.sh"

whole() { echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; }
program=$(whole "$1")
x11close=$(whole "$2")
startxsession
# The dialog opens in the folder the program starts in; Qt keeps its own
# settings under the home folder.
saves=$xs_tmp/saves
mkdir "$saves" "$xs_tmp/home"
export HOME="$xs_tmp/home" XDG_CONFIG_HOME="$xs_tmp/home/.config"
cd "$saves"
startprogram "$program"

# Save Table As waits for a run. Alt+S clicks Start a moment later, so the run
# is done once the grid has changed: its pictures before and after differ.
grid=601x185+8+360
shot() { import -window "$win" -crop "$grid" +repage ppm:"$xs_tmp/$1.ppm"; }
painted() {
    shot a && sleep 0.2 && shot b || return 1
    cmp -s "$xs_tmp/a.ppm" "$xs_tmp/b.ppm" && [ "$(identify -format '%k' "$xs_tmp/a.ppm")" -gt 2 ]
}
within 100 painted || fail "the grid was not painted within 10 s"
xdotool key --clearmodifiers alt+s
changed() { running && shot after && ! cmp -s "$xs_tmp/a.ppm" "$xs_tmp/after.ppm"; }
within 300 changed || fail "the grid did not change within 30 s of Alt+S"
dialogshown() { xdotool search --onlyvisible --name '^Save Table As$' >/dev/null 2>&1; }
expected=""
for i in 1 2 3 4 5; do
    # No window manager gives the keyboard back to the window when a dialog closes.
    xdotool windowfocus --sync "$win"
    # Every other time the program is stopped while the keys are typed, as a
    # busy machine may hold it: it then reads Ctrl+S and the letters after it
    # at once, before the dialog is there.
    [ $((i % 2)) -eq 0 ] || kill -STOP "$xs_program"
    xdotool key --clearmodifiers ctrl+s type "typed$i"
    kill -CONT "$xs_program"
    xdotool key Return
    expected="$expected typed$i.csv"
    saved() { running && ! dialogshown && [ "$(ls | tr '\n' ' ')" = "${expected# } " ]; }
    within 100 saved || fail "after save $i the folder holds: $(ls | tr '\n' ' '), not:$expected"
done

closeprogram "$x11close"
[ "$exitcode" -eq 0 ] || fail "the program ended with exit code $exitcode"
echo "PASS: five names typed at once after Ctrl+S, each saved whole"
