#!/bin/sh
# The window's program takes --help and --version, which need no display, and
# refuses every other option or argument before it opens a window.
# Usage: commandline_test.sh PROGRAM VERSION
set -eu
[ "$#" -eq 2 ] || { echo "usage: $0 PROGRAM VERSION" >&2; exit 2; }
program=$1 version=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0

# check PLATFORM EXITCODE STREAM PATTERN ARG...: runs the program with the
# arguments on the platform ("none": no display at all) and greps the stream.
check() {
    platform=$1 expected=$2 stream=$3 pattern=$4
    shift 4
    if [ "$platform" = none ]; then
        set -- env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" "$@"
    else
        set -- env QT_QPA_PLATFORM="$platform" "$program" "$@"
    fi
    code=0
    timeout 30 "$@" >"$tmp/out" 2>"$tmp/err" </dev/null || code=$?
    if [ "$code" -ne "$expected" ] || ! grep -q -- "$pattern" "$tmp/$stream"; then
        echo "FAIL: $*: exit code $code (expected $expected), $stream does not match \"$pattern\"" >&2
        sed 's/^/  out: /' "$tmp/out" >&2
        sed 's/^/  err: /' "$tmp/err" >&2
        failures=$((failures + 1))
    fi
}

escaped=$(printf '%s' "$version" | sed 's/\./\\./g')
check none 0 out "^tussle $escaped\$" --version
check none 0 out "^tussle $escaped\$" -v
check none 0 out "^Usage: .* \[options\]" --help
check none 0 out "^ *-v, --version" -h
check none 0 out "^ *--platform <" --help-all
check offscreen 1 err "Unknown option 'bogus'" --bogus
check offscreen 1 err "Unexpected argument 'file.txt'" file.txt
check offscreen 1 err "Unexpected argument '--version'" -- --version

[ "$failures" -eq 0 ] || exit 1
echo "PASS: --help and --version without a display, other arguments refused"
