#!/usr/bin/env bash
# Every method of the reference list, converted by `zelq --from-notation` and rung by
# `vantrel --rows` for one lead, must reach its lead head.
# Usage: standard_methods_test.sh ZELQ_TOOL VANTREL METHODS_TSV
set -uo pipefail
zelq=$1
vantrel=$2
list=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
checked=0
failures=0

while IFS=$'\t' read -r title stage notation length head; do
    [ "$title" = title ] && continue
    checked=$((checked + 1))
    method=$scratch/method.zelq
    if ! "$zelq" --from-notation "$notation" --stage "$stage" --name "$title" >"$method"; then
        echo "FAIL $title: zelq --from-notation '$notation' --stage $stage"
        failures=$((failures + 1))
        continue
    fi
    reached=$("$vantrel" --rows "$method" --stage "$stage" --changes "$length" | tail -n 1)
    if [ "$reached" != "$head" ]; then
        echo "FAIL $title ($notation at $stage): expected $head, got '$reached'"
        failures=$((failures + 1))
    fi
done <"$list"

echo "$checked methods, $failures failed"
[ "$checked" -eq 211 ] && [ "$failures" -eq 0 ]
