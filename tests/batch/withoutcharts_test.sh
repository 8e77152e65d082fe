#!/bin/sh
# A tussle-batch built without charts: it loads no Qt library, makes every
# output but a chart, and refuses --chart with one line naming the build,
# before any run and without writing a file.
# Usage: withoutcharts_test.sh PROGRAM
set -u
program=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
passed=0
failed=0
# check DESCRIPTION COMMAND...: counts the command's success or failure.
check() {
    description=$1
    shift
    if "$@"; then passed=$((passed + 1)); else failed=$((failed + 1)) && echo "FAIL: $description"; fi
}
noqt() { ! ldd "$program" | grep -i 'libqt'; }
lines() { [ "$(grep -vc '^#' "$1")" -eq "$2" ]; }
refused() {  # EXIT-CODE: one line naming the build, nothing else written
    [ "$1" -eq 2 ] && [ "$(wc -l < "$tmp/err")" -eq 1 ] &&
        grep -q 'built without charts (TUSSLE_BUILD_CHARTS=OFF)' "$tmp/err" && [ ! -s "$tmp/out" ] ||
        { cat "$tmp/err"; return 1; }
}

check "ldd shows no Qt library" noqt
"$program" --runs 3 --seed 1 --turns 50 --output "$tmp/runs.csv"
check "a plain CSV run writes a header and 3 runs" lines "$tmp/runs.csv" 4

for chart in c.png c.svg; do
    "$program" --runs 3 --seed 1 --turns 50 --output "$tmp/out.csv" --chart "$tmp/$chart" \
        > "$tmp/out" 2> "$tmp/err"
    check "--chart $chart is refused with one line naming the build" refused $?
    check "--chart $chart writes no file" test ! -e "$tmp/$chart" -a ! -e "$tmp/out.csv"
done

"$program" --stats-from "$tmp/runs.csv" --chart "$tmp/c.png" > "$tmp/out" 2> "$tmp/err"
check "--stats-from with --chart is refused the same way" refused $?
"$program" --stats-from "$tmp/runs.csv" > "$tmp/stats.csv"
check "--stats-from makes the statistics" grep -q '^value,n,mean,' "$tmp/stats.csv"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
