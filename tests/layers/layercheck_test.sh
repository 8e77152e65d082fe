#!/bin/sh
# scripts/layer-check on small trees of one file each: the includes it lets
# through and those it refuses, with the message that names the file.
# Usage: layercheck_test.sh SCRIPT
set -eu
check=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0

# expected|file|include line
cases='pass|experiment/sweep.cpp|#include "sim/settings.h"
pass|charts/chart.cpp|#include "experiment/runner.h"
pass|charts/chart.cpp|#include <QChart>
pass|ui/runcharts.cpp|#include "charts/chartparts.h"
pass|batch/batch.cpp|#include "charts/chart.h"
pass|batch/options.cpp|#include <CLI/CLI.hpp>
pass|packaging/batchdocs.h|#include "batch/options.h"
pass|experiment/runfile.cpp|#include "runfile.h"
refuse|sim/run.cpp|#include "experiment/sweep.h"
refuse|experiment/runner.cpp|#include "charts/chart.h"
refuse|experiment/runner.cpp|  #  include "batch/options.h"
refuse|experiment/csv.cpp|#include <QString>
refuse|experiment/csv.cpp|#include <QtCore/QString>
refuse|experiment/csv.cpp|#include <CLI/CLI.hpp>
refuse|sim/random.h|#include <QRandomGenerator>
refuse|charts/chart.cpp|#include "ui/frmchart.h"
refuse|charts/chart.cpp|#include <CLI/CLI.hpp>
refuse|ui/frmtussle_menu.cpp|#include "batch/command.h"
refuse|ui/frmtussle.cpp|#include "app/commandline.h"
refuse|app/main.cpp|#include "batch/batch.h"
refuse|batch/batch.cpp|#include "ui/frmtussle.h"
refuse|packaging/completion.cpp|#include "ui/listtable.h"'

printf '%s\n' "$cases" | while IFS='|' read -r expected file include; do
    root=$tmp/root
    rm -rf "$root"
    mkdir -p "$root/$(dirname "$file")"
    printf '// a file\n%s\n' "$include" > "$root/$file"
    if out=$("$check" "$root" 2>&1); then got=pass; else got=refuse; fi
    if [ "$got" != "$expected" ]; then
        echo "FAIL: $file with '$include': expected $expected, got $got: $out"
        echo x >> "$tmp/failed"
    elif [ "$got" = refuse ] && ! printf '%s' "$out" | grep -q "^$file:2: includes"; then
        echo "FAIL: $file with '$include': the message does not name the file and line: $out"
        echo x >> "$tmp/failed"
    fi
done
[ ! -f "$tmp/failed" ] || failures=$(wc -l < "$tmp/failed")

# A folder outside the layers, such as tests/, is not checked.
rm -rf "$tmp/root" && mkdir -p "$tmp/root/tests/ui" "$tmp/root/sim"
echo '#include "batch/options.h"' > "$tmp/root/tests/ui/copysave_test.cpp"
echo '#include "sim/run.h"' > "$tmp/root/sim/run.cpp"
"$check" "$tmp/root" > /dev/null || { echo "FAIL: tests/ was checked"; failures=$((failures + 1)); }

total=$(printf '%s\n' "$cases" | wc -l)
total=$((total + 1))
echo "$((total - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
