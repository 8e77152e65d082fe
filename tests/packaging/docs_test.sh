#!/bin/sh
# The installed documents explain the programs where they are installed: the
# README is there, and every document or picture that one of them links to is
# there too, at the place the link names.
# Usage: docs_test.sh DOCDIR
set -eu
[ "$#" -eq 1 ] || { echo "usage: $0 DOCDIR" >&2; exit 2; }
doc=$1
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
[ -s "$doc/README.md" ] || fail "no $doc/README.md"

links=0
for md in $(find "$doc" -name '*.md' | sort); do
    folder=$(dirname "$md")
    # The targets of ](target) and ](target "title"), without a #part.
    targets=$(grep -o '](\([^)]*\))' "$md" | sed 's/^](//; s/)$//; s/ .*//; s/#.*//') || true
    for target in $targets; do
        case $target in
            *://* | mailto:* | "") continue ;;
        esac
        links=$((links + 1))
        place=$folder/$target
        if [ ! -s "$place" ]; then
            fail "$md links to $target, which is not installed"
            continue
        fi
        case $target in
            *.png)
                [ "$(head -c 8 "$place" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
                    fail "$place is not a PNG image"
                ;;
        esac
    done
done
[ "$links" -gt 0 ] || fail "no document in $doc links to a picture or another document"
[ "$failures" -eq 0 ] || exit 1
echo "PASS: $doc holds the README and all $links places its documents link to"
