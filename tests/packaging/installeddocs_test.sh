#!/bin/sh
# The documents as "cmake --install" lays them out, checked by docs_test.sh.
# Usage: installeddocs_test.sh BUILDDIR DOCDIR   (DOCDIR below the prefix, as share/doc/NAME)
set -eu
[ "$#" -eq 2 ] || { echo "usage: $0 BUILDDIR DOCDIR" >&2; exit 2; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
DESTDIR=$tmp cmake --install "$1" --prefix /usr >"$tmp/install.log" || {
    cat "$tmp/install.log" >&2
    exit 1
}
sh "$(dirname "$0")/docs_test.sh" "$tmp/usr/$2"
