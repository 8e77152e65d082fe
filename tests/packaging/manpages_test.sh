#!/bin/sh
# Each manual page renders without a warning, and its NAME section is one that
# the manual's index (lexgrog, mandb) can read.
# Usage: manpages_test.sh PAGE.1.gz...
set -eu
failures=0
for page in "$@"; do
    name=$(basename "$page" .1.gz)
    warnings=$(MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null) || warnings="man failed: $warnings"
    if [ -n "$warnings" ]; then
        echo "FAIL: $page: $warnings" >&2
        failures=$((failures + 1))
    fi
    if ! lexgrog "$page" | grep -q ": \"$name - "; then
        echo "FAIL: $page: lexgrog reads no NAME for $name: $(lexgrog "$page" 2>&1)" >&2
        failures=$((failures + 1))
    fi
done
[ "$failures" -eq 0 ] || exit 1
echo "PASS: $# pages render and name themselves"
