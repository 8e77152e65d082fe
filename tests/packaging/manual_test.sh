#!/bin/sh
# The committed manual is the one its source makes: an edit of the source, or
# a new flag, that was not written out to docs/ shows here.
# Usage: manual_test.sh MADE.md COMMITTED.md
set -eu
[ "$#" -eq 2 ] || { echo "usage: $0 MADE.md COMMITTED.md" >&2; exit 2; }
if ! diff -u "$2" "$1" >&2; then
    echo "FAIL: $2 is not what packaging/tussle-batch.md.in makes;" \
        "write it anew with: cmake --build --preset default --target manual" >&2
    exit 1
fi
echo "PASS: $2 is the manual its source makes"
