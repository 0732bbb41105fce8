#!/usr/bin/env bash
# The `$ zelq …` examples in the sh blocks of a guide, run through the tool: each must print
# (on standard output and error together) exactly the lines that follow it.
# Usage: guide_examples_test.sh ZELQ_TOOL GUIDE.md
set -uo pipefail
tool=$1
guide=$2
checked=0
failures=0
command=""
expected=""

finish() {
    [ -z "$command" ] && return
    checked=$((checked + 1))
    local got
    got=$(eval "\"\$tool\" ${command#zelq }" 2>&1)
    if [ "$got" != "$expected" ]; then
        echo "FAIL \$ $command"
        diff <(printf '%s\n' "$expected") <(printf '%s\n' "$got")
        failures=$((failures + 1))
    fi
    command=""
    expected=""
}

in_block=false
while IFS= read -r line; do
    if ! $in_block; then
        [ "$line" = '```sh' ] && in_block=true
        continue
    fi
    if [ "$line" = '```' ]; then
        finish
        in_block=false
    elif [[ $line == '$ zelq '* ]]; then
        finish
        command=${line#\$ }
    elif [ -n "$command" ]; then
        expected+=${expected:+$'\n'}$line
    fi
done <"$guide"

echo "$checked examples run, $failures failed"
[ "$checked" -gt 0 ] && [ "$failures" -eq 0 ]
