#!/usr/bin/env bash
# Every method of the reference list, converted by `zelq --from-notation` and rung by
# `vantrel --rows` for one lead, must reach its lead head.
# Usage: standard_methods_test.sh ZELQ_TOOL VANTREL METHODS_TSV
# The methods are checked side by side, one per processor: each check is two short program
# starts, so one at a time leaves the machine mostly idle.
set -uo pipefail
zelq=$1
vantrel=$2
list=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# check LINE: one line of the list; prints "ok" or a line starting "FAIL". Every check prints
# exactly one line, so a check that dies unheard leaves the count short.
check() {
    local title stage notation length head method reached
    IFS=$'\t' read -r title stage notation length head <<<"$1"
    method=$scratch/$BASHPID.zelq # one file a worker, which checks one method at a time
    if ! "$zelq" --from-notation "$notation" --stage "$stage" --name "$title" >"$method"; then
        echo "FAIL $title: zelq --from-notation '$notation' --stage $stage"
        return
    fi
    reached=$("$vantrel" --rows "$method" --stage "$stage" --changes "$length" | tail -n 1)
    if [ "$reached" != "$head" ]; then
        echo "FAIL $title ($notation at $stage): expected $head, got '$reached'"
    else
        echo ok
    fi
}
export -f check
export zelq vantrel scratch

# The column names' line is not a method. A worker takes 20 lines at a time, as starting one
# costs about as much as a check. ("$@" is for the worker: the lines xargs gives it.)
# shellcheck disable=SC2016
awk -F '\t' '$1 != "title"' "$list" |
    xargs -d '\n' -n 20 -P "$(nproc)" bash -c 'for line in "$@"; do check "$line"; done' check \
        >"$scratch/results"

checked=$(wc -l <"$scratch/results")
failures=$(grep -c '^FAIL' "$scratch/results")
grep '^FAIL' "$scratch/results"
echo "$checked methods, $failures failed"
[ "$checked" -eq 211 ] && [ "$failures" -eq 0 ]
