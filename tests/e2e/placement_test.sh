#!/bin/sh
# Runs the built program at twice the scale on a 1280 x 1024 screen, where its
# window (1228 x 1110 pixels at that scale) cannot lie inside the screen at its
# own place: it must open with its top-left corner on the screen, as far to
# the right as it can and at the top.
# Usage: placement_test.sh PROGRAM X11CLOSE
set -eu
[ "$#" -eq 2 ] || { echo "usage: $0 PROGRAM X11CLOSE" >&2; exit 2; }
. "$(dirname "$0")/xsession.sh"

startxsession
QT_SCALE_FACTOR=2 startprogram "$1"

clientgeometry
[ "$size" = "1228x1110" ] || fail "client size is $size, not 1228x1110"
# No window manager, so no frame: 1280 - 1228 = 52.
[ "$place" = "52,0" ] || fail "client area at $place, not 52,0"

closeprogram "$2"
[ "$exitcode" -eq 0 ] || fail "the program ended with exit code $exitcode"
echo "PASS: window ${size} at ${place} on a 1280x1024 screen at scale 2"
