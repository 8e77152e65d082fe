#!/bin/bash
# tussle-batch's completion as bash-completion loads it: flags, a flag's values
# (also after "="), chart files by their extension, nothing for free numbers.
# Usage: completion_test.bash COMPLETION_FILE
set -u
. /usr/share/bash-completion/bash_completion
. "$1"
cd "$(mktemp -d)" || exit 1
trap 'rm -rf "$PWD"' EXIT
mkdir folder && touch a.svg b.PNG c.txt

failures=0
# expect "WORDS" "OFFERED": completes the last word of WORDS.
expect() {
    read -ra COMP_WORDS <<<"$1"
    [[ $1 == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE=$1
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    _tussle_batch
    local got
    got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ')
    local want
    want=$(printf '%s\n' $2 | sort | tr '\n' ' ')
    if [[ $got != "$want" ]]; then
        echo "FAIL: [$1] offered [$got], not [$want]" >&2
        failures=$((failures + 1))
    fi
}

expect "tussle-batch --tu" "--turns"
expect "tussle-batch --bully --ret" "--retaliator --retaliators1 --retaliators2"
expect "tussle-batch --mode " "1 2"
expect "tussle-batch --mode=" "1 2"
expect "tussle-batch --death -19" "-190"
expect "tussle-batch --mutation 0.9" "0.9 0.95"
expect "tussle-batch --reproduction 1" "10 100 110 120 130 140 150 160 170 180 190"
# Twenty thousand values of --turns are no list to offer.
expect "tussle-batch --turns 300" ""
expect "tussle-batch --chart " "a.svg b.PNG folder"
expect "tussle-batch --runs " ""
expect "tussle-batch --seed 1" ""

[[ $failures -eq 0 ]] || exit 1
echo "PASS: flags, values and chart files complete"
