#!/usr/bin/env bash
# Runs each method file of expected.tsv through the zelq tool at the given stage and compares
# the place notation with the one recorded from the standard methods library.
# Usage: methods_test.sh ZELQ_TOOL METHODS_DIR
set -uo pipefail
tool=$1
dir=$2
failures=0
checked=0
while IFS=$'\t' read -r file stage expected; do
    case $file in '#'* | '') continue ;; esac
    got=$("$tool" --stage "$stage" "$dir/$file" 2>&1)
    checked=$((checked + 1))
    if [ "$got" != "$expected" ]; then
        echo "FAIL $file at stage $stage"
        echo "  got      $got"
        echo "  expected $expected"
        failures=$((failures + 1))
    fi
done < "$dir/expected.tsv"
echo "$checked leads checked, $failures wrong"
[ "$checked" -gt 0 ] && [ "$failures" -eq 0 ]
